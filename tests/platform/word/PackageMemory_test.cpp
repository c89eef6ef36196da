// A small file may inflate to gigabytes. The XML limits are checked against
// the declared sizes when the package is opened, before anything is
// inflated, and an entry never inflates past its declared size: the file is
// refused at Open (and at InsertFile), naming it, while the process's peak
// memory stays near the file's compressed size. The peak is measured by
// resetting the kernel's high-water mark of this process around the call.
#include "Package.h"
#include "QnTestSupport.h"
#include "RawZip.h"
#include "SmallDocx.h"
#include "WordApi.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <iostream>

using namespace word;
using word::ooxml::Package;

namespace {

// A raw deflate stream of prefix + chunk repeated `times` + suffix, made by
// compressing each piece once (flushed to a byte boundary, so pieces can be
// concatenated) instead of the whole: gigabytes of XML cost milliseconds.
struct Deflated {
  QByteArray bytes;
  quint32 crc = 0;
  qint64 size = 0;
};

QByteArray DeflatePiece(const QByteArray& in, bool last) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  QByteArray out(qsizetype(deflateBound(&z, uLong(in.size())) + 64), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
  z.avail_in = uInt(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
  out.resize(qsizetype(z.total_out));
  deflateEnd(&z);
  return out;
}

Deflated Repeated(const QByteArray& prefix, const QByteArray& chunk, int times, const QByteArray& suffix) {
  Deflated d;
  auto crcOf = [](const QByteArray& b) { return crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())); };
  d.bytes = DeflatePiece(prefix, false);
  d.crc = quint32(crcOf(prefix));
  const QByteArray packed = DeflatePiece(chunk, false);
  const uLong chunkCrc = crcOf(chunk);
  for (int i = 0; i < times; ++i) {
    d.bytes += packed;
    d.crc = quint32(crc32_combine(d.crc, chunkCrc, z_off_t(chunk.size())));
  }
  d.bytes += DeflatePiece(suffix, true);
  d.crc = quint32(crc32_combine(d.crc, crcOf(suffix), z_off_t(suffix.size())));
  d.size = prefix.size() + qint64(chunk.size()) * times + suffix.size();
  return d;
}

// A part of `megabytes` MB of well-formed XML (empty paragraphs).
wordtest::RawEntry BigPart(const QString& name, const char* root, int megabytes) {
  const QByteArray prefix = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:") + root +
                            " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
  const QByteArray chunk = QByteArray("<w:p/>").repeated((1 << 20) / 6) + QByteArray((1 << 20) % 6, ' ');
  const QByteArray suffix = QByteArray("</w:body></w:") + root + ">";
  const Deflated d = Repeated(prefix, chunk, megabytes, suffix);
  return {name, d.bytes, d.size, d.crc};
}

// The small document's entries with document.xml and headers replaced by
// big parts.
QByteArray BigPackage(const QString& scratch, const QVector<wordtest::RawEntry>& big) {
  QStringList headers;
  for (int i = 1; i < big.size(); ++i) headers << QString();
  wordtest::WriteSmallDocx(scratch, QStringLiteral("<w:p/>"), {}, headers);
  QVector<wordtest::RawEntry> entries = wordtest::ReadEntries(scratch);
  for (wordtest::RawEntry& e : entries)
    for (const wordtest::RawEntry& b : big)
      if (e.name == b.name) e = b;
  return wordtest::RawZip(entries);
}

qint64 StatusKb(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// How far the process's peak resident memory rose above its resident
// memory while f ran, in KB (-1 when the kernel cannot tell).
qint64 PeakGrowthKb(const std::function<void()>& f) {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return -1;
  clear.close();
  const qint64 before = StatusKb("VmRSS:");
  f();
  const qint64 peak = StatusKb("VmHWM:");
  return before < 0 || peak < 0 ? -1 : peak - before;
}

struct Oversize {
  const char* name;
  std::function<QVector<wordtest::RawEntry>()> parts;
  const char* messagePart;
};

TEST(PackageMemory, OversizeFilesAreRefusedAtOpenNamingTheFileWithoutInflating) {
  QTemporaryDir dir;
  const QString doc = QStringLiteral("word/document.xml");
  const std::vector<Oversize> cases = {
      // Seven parts of 250 MB each in a file of about 1.7 MB: each under the
      // part limit, together over the package limit.
      {"seven 250 MB parts",
       [&] {
         QVector<wordtest::RawEntry> parts{BigPart(doc, "document", 250)};
         for (int n = 1; n <= 6; ++n) parts << BigPart(QStringLiteral("word/header%1.xml").arg(n), "hdr", 250);
         return parts;
       },
       "the package holds more XML than the 1073741824 bytes allowed"},
      {"one 300 MB part", [&] { return QVector<wordtest::RawEntry>{BigPart(doc, "document", 300)}; }, "too large"},
      // A size that lies: declared small, inflating to 200 MB.
      {"a part larger than it declares",
       [&] {
         wordtest::RawEntry e = BigPart(doc, "document", 200);
         e.declaredSize = 4096;
         return QVector<wordtest::RawEntry>{e};
       },
       "inflates to more than the 4096 bytes it declares"},
  };
  for (const Oversize& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("big.docx"));
    qntest::WriteFile(path, BigPackage(dir.filePath(QStringLiteral("scratch.docx")), c.parts()));
    const qint64 fileKb = QFileInfo(path).size() / 1024;
    auto app = Application::Create({.sofficePath = QStringLiteral("-")});
    DocumentPtr target = app->Documents()->Add();
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Open", [&] { app->Documents()->Open({.FileName = path}); }},
        {"InsertFile", [&] { target->Content()->InsertFile({.FileName = path}); }},
    };
    for (const auto& [way, f] : ways) {
      QString message;
      const qint64 growthKb = PeakGrowthKb([&] {
        try {
          f();
        } catch (const WordError& e) {
          EXPECT_EQ(e.kind(), WordError::Damaged) << way;
          message = e.Message();
        }
      });
      EXPECT_TRUE(message.contains(path)) << way << ": " << message.toStdString();
      EXPECT_TRUE(message.contains(QLatin1String(c.messagePart))) << way << ": " << message.toStdString();
      std::cout << "[ memory   ] " << c.name << ", " << way << ": file " << fileKb << " KB, peak grew by "
                << growthKb << " KB\n";
      // Near the compressed size: the file plus libraries' working buffers,
      // far below the hundreds of megabytes the parts inflate to.
      if (growthKb >= 0) {
        EXPECT_LT(growthKb, 2 * fileKb + 32 * 1024) << way;
      }
    }
    EXPECT_EQ(app->Documents()->Count(), 1);
    EXPECT_EQ(target->Content()->Text(), QStringLiteral("\r"));
  }
}

// Limits are read from the declared sizes at Open; a package within them
// reads its parts as before.
TEST(PackageMemory, LimitsCountEachXmlPartOnce) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("small.docx"));
  wordtest::WriteSmallDocx(path, QStringLiteral("<w:p><w:r><w:t>text</w:t></w:r></w:p>"), {},
                           {QStringLiteral("<w:p/>")});
  const Package::Limits saved = Package::DefaultLimits();
  qint64 xml = 0;
  for (const wordtest::RawEntry& e : wordtest::ReadEntries(path)) xml += e.data.size();
  Package::DefaultLimits().maxXmlTotal = xml;  // exactly enough
  try {
    auto pkg = Package::Open(path);
    for (int round = 0; round < 3; ++round)  // reading again counts nothing more
      for (const QString& part : pkg->PartNames()) pkg->Bytes(part);
    EXPECT_TRUE(pkg->Dom(QStringLiteral("/word/header1.xml")).document_element());
  } catch (const WordError& e) {
    ADD_FAILURE() << e.Message().toStdString();
  }
  Package::DefaultLimits().maxXmlTotal = xml - 1;
  try {
    Package::Open(path);
    ADD_FAILURE() << "opened over the limit";
  } catch (const WordError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("more XML"))) << e.Message().toStdString();
  }
  Package::DefaultLimits() = saved;
}

}  // namespace
