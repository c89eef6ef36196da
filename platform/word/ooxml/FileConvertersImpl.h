// The formats the stand-in reads and writes, as Word's FileConverters list
// them. The list is made up here (there are no converter add-ins): the
// native formats always, the formats LibreOffice handles only when it can
// run. It is also the one table that maps a file extension to a save format.
#pragma once

#include "WordApi.h"

#include <vector>

namespace word::ooxml {

struct FileFormatRow {
  const char* formatName;
  const char* extensions;  // blank-separated, without dots
  bool canOpen;
  bool canSave;
  int saveFormat;          // -1 when the format cannot be saved
  bool needsLibreOffice;
  const char* className;
};

// Every row, LibreOffice's included, in the order FileConverters lists them.
const std::vector<FileFormatRow>& AllFileFormats();

// The save format a file name's extension asks for (case-insensitive, with
// or without the dot), or -1 when no format is written under it. With
// mustOpen only formats that are also read count (a document read from the
// file can be saved back to it).
int SaveFormatOfExtension(const QString& extension, bool mustOpen = false);

class FileConvertersImpl : public word::FileConverters {
public:
  // withLibreOffice: whether the rows that need LibreOffice are listed.
  explicit FileConvertersImpl(bool withLibreOffice);
  int Count() override { return int(FRows.size()); }
  FileConverterPtr Item(int index) override;

private:
  std::vector<const FileFormatRow*> FRows;
};

}  // namespace word::ooxml
