// The outside judges of the files the layer writes: LibreOffice (headless,
// private profile, time-out, one start for many files), python-docx and
// pandoc. A test that needs a missing tool skips with the reason, unless
// QN_REQUIRE_INTEROP=1 (CI), which turns the skip into a failure
// (QN_REQUIRE_TOOLS, QnTestSupport.h).
#pragma once

#include "WordApi.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace wordtest {

// The first python3 on the PATH that can import docx, else the first one
// (looked up once); empty when there is none.
QString Python3();

// An application whose converter is the LibreOffice found here, named
// explicitly, so that a test converts with the tool it checked for.
word::ApplicationPtr ConvertingApplication(word::ApplicationConfig config = {});

// "" when the tool is usable, else why not.
QString MissingSoffice();
QString MissingPandoc();
QString MissingPythonDocx();

// What a tool says of its version, asked once per process (empty when it
// cannot be run). Fixtures a tool made are keyed by it, so an upgraded tool
// makes them afresh.
enum class Tool { Pandoc, Soffice, PythonDocx };
QByteArray ToolVersion(Tool tool);

struct ProcessResult {
  int exitCode = -1;
  bool timedOut = false;
  QByteArray out, err;
};
// Runs a program with an argument list in its own process group; on time-out
// the whole group is killed.
ProcessResult RunProcess(const QString& program, const QStringList& args, int timeoutMs = 120000,
                         const QString& workDir = {});

namespace libreoffice {
// Converts every input in one soffice start into outDir ("txt:Text (encoded):UTF8",
// "fodt:OpenDocument Text Flat XML", "docx:MS Word 2007 XML"). Serialised
// across test processes; each process has its own profile. Returns "" or
// the error.
QString Convert(const QStringList& inputs, const QString& filter, const QString& outDir);
// The body text LibreOffice sees: BOM stripped, LF line ends. Inputs are
// converted together; the result is in the same order ("" on failure, with
// the error in *error).
QStringList Texts(const QStringList& inputs, QString* error = nullptr);
// LibreOffice's model of each document (through Flat ODF), as comparable
// text: one line per body block ("H2|text", "P|text", notes as "[note]"),
// then the note bodies, SHA-256 of every embedded image, link targets,
// bookmark names (sorted) and whether a table of contents is present.
// With markPageStarts, a block that starts a new page (a page break before
// it, or a new page style after the first block) begins with "^".
QStringList Models(const QStringList& inputs, QString* error = nullptr, bool markPageStarts = false);
}  // namespace libreoffice

namespace pythondocx {
// python-docx's reading of a document: {"paragraphs": [{"text", "style"}],
// "sections": n, "tables": n, "styles": [names], "cells": [per table, its
// rows of cells {"text" (paragraphs joined by "\n"), "colors" (w:color of
// each run with text, "" without), "links" (link targets)}]}; an empty
// object and the
// error in *error on failure.
QJsonObject View(const QString& docx, QString* error = nullptr);
}  // namespace pythondocx

}  // namespace wordtest
