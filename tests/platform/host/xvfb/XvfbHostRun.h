// qn-wordhost's scripted mode in a real window: the script run under
// xvfb-run (screen 1280x800x24) in a platform root of the caller's, and
// what its transcript says of the frame's layout and its picture.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace xvfbtest {

struct TScriptRun {
  bool ran = false;  // xvfb-run was found and the run ended in time
  int exitCode = -1;
  QString transcript;  // standard output
  QString errors;      // standard error
};

// The script file run by the host program; QT_QPA_PLATFORM is xcb and
// QN_PLATFORM_ROOT the given root.
TScriptRun RunHostScript(const QString& aWordHost, const QString& aRoot, const QString& aScript);
// The run ended in time with exit code 0 and no "error" in its transcript;
// otherwise why not, with the transcript and standard error.
::testing::AssertionResult RanCleanly(const TScriptRun& aRun);
// A picture's path made ready: its folder made, an earlier picture removed.
QString FreshPicture(const QString& aPath);

// A rectangle the transcript's print-layout gives ("region left", "editor");
// invalid when it is not there.
QRect LayoutRect(const QString& aTranscript, const QString& aName);
// The frame's size from the "frame WxH" line; invalid when missing.
QSize FrameSize(const QString& aTranscript);
// The "ribbon group ..." lines of the first print-layout in the transcript:
// each shown group of the ribbon's current page, its rectangle first.
QStringList RibbonGroups(const QString& aTranscript);

// Pixels on a grid inside the area (a small margin left out) and how many
// of them differ from the colour.
struct TPixelSample {
  int sampled = 0;
  int differing = 0;
};
TPixelSample SampleDiffering(const QImage& aImage, const QRect& aArea, QRgb aColour);

// The frame's picture a run saved, with what its transcript's layout says:
// the frame's size, the editor and the left region, and the left region's
// pixels sampled against the editor's background. problem names the first
// part that was missing; empty when all were there.
struct TFrameShot {
  QImage image;
  QSize frame;
  QRect editor;
  QRect left;
  TPixelSample leftSample;
  QString problem;
};
TFrameShot ReadFrameShot(const QString& aPng, const QString& aTranscript);

}  // namespace xvfbtest
