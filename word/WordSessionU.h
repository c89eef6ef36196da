// Opening a file in Word for a moment: hidden, not in the recent files, and
// closed without saving whatever the work in between did.
#pragma once

#include "WordApi.h"

#include <QString>

#include <memory>

class QTemporaryDir;

class TWordSession {
public:
  // Documents.Open with ConfirmConversions as given, AddToRecentFiles and
  // Visible off, everything else omitted.
  static word::DocumentPtr OpenHidden(const word::ApplicationPtr& aWordApp, const QString& aFileName,
                                      bool aConfirmConversions = false);
  // Close(SaveChanges = False); nothing for no document; a failure to close
  // is dropped (the caller is already answering for the document's work).
  static void CloseQuietly(const word::DocumentPtr& aDoc) noexcept;

  // A new folder under the temporary folder that only its owner can enter,
  // for the files Word works on for a moment; it goes, with what it holds,
  // when the result is freed. Raises EInOutError when none can be made.
  static std::unique_ptr<QTemporaryDir> MakePrivateFolder();

  // Opens the file hidden, runs aWork on it and closes it, also when aWork
  // raises (the exception then goes on). A failure to close after aWork
  // succeeded reaches the caller.
  template <typename Work>
  static auto WithHiddenDoc(const word::ApplicationPtr& aWordApp, const QString& aFileName, Work&& aWork) {
    const word::DocumentPtr doc = OpenHidden(aWordApp, aFileName);
    try {
      auto result = aWork(doc);
      doc->Close(0);
      return result;
    } catch (...) {
      CloseQuietly(doc);
      throw;
    }
  }
};
