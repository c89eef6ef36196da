// Files that are not the project file the model expects: each is refused at
// open with its own exception class and a message in words, and is left
// exactly as it was (same bytes, nothing beside it). The cases that need
// permission bits run in a forked child that has dropped to an unprivileged
// user, because permission bits bind no root.
#include "DocsDbCheckU.h"
#include "DocsDbErrorsU.h"
#include "DocsDbTestSupport.h"
#include "QnProjectOperatorU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

using namespace docsdbtest;

namespace {

const char* const cCompanions[] = {"", "-wal", "-shm", "-journal"};

QByteArray sha256(const QString& aFile) {
  QFile f(aFile);
  if (!QFileInfo(aFile).isFile() || !f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&f);
  return hash.result().toHex();
}

// The file itself and what SQLite keeps beside it, those that exist.
QStringList presentFiles(const QString& aFile) {
  QStringList present;
  for (const char* suffix : cCompanions)
    if (QFileInfo::exists(aFile + QLatin1String(suffix))) present << aFile + QLatin1String(suffix);
  return present;
}

// A project file with aDocs documents of aContentBytes content and a text
// of their own in the index (so its tables span many pages), closed.
// Without aUpgrade it stays at generation 0.
void makeProject(const QString& aFile, int aDocs = 60, bool aUpgrade = true, int aContentBytes = 2048) {
  auto db = OpenProjectDb(aFile, aUpgrade);
  TTree root = NewTree();
  db->WrapWithTransaction([&] {
    for (int i = 0; i < aDocs; ++i) {
      TQnDoc* doc = AddDoc(root.get(), db->GetNewDocId(), QStringLiteral("Scene %1").arg(i));
      doc->SetText(QStringLiteral("In scene %1 the %2 walks to the harbour and counts %3 boats. ")
                       .arg(i)
                       .arg(i % 2 ? QStringLiteral("captain") : QStringLiteral("clerk"))
                       .arg(i * 7)
                       .repeated(4));
      db->SaveNewDoc(doc, nullptr, false, nullptr, -1);
      QByteArray content(aContentBytes, char('a' + i % 26));
      QBuffer in(&content);
      in.open(QIODevice::ReadOnly);
      if (!db->SaveDocContentFromStream(doc->DocId(), in)) throw Exception(QStringLiteral("content not saved"));
    }
  });
  db->CloseDatabase();
}

// Another program's database (one table that is no project table).
void makeForeignDb(const QString& aFile, bool aWal) {
  TSqlDbConnection c(aFile);
  c.Connect();
  if (aWal) c.SetJournalMode(TSqlJournalMode::Wal);
  c.ExecuteScript(QStringLiteral("create table Customers (Id integer primary key, Name text);"
                                 "insert into Customers (Name) values ('Ada'), ('Grace');"));
}

// The first page of a table's b-tree: where its damage is found at once.
qint64 rootPageOffset(const QString& aFile, const QString& aTable) {
  TSqlDbConnection c(aFile);
  c.Connect(true);
  const qint64 page = SelectInt64(c, QStringLiteral("select rootpage from sqlite_master where name = '%1'").arg(aTable));
  return (page - 1) * c.PragmaText(QStringLiteral("page_size")).toLongLong();
}

void overwrite(const QString& aFile, qint64 aOffset, const QByteArray& aBytes) {
  QFile f(aFile);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.seek(aOffset));
  ASSERT_EQ(f.write(aBytes), aBytes.size());
}

QString makeFolder(const QString& aPath) {
  QDir().mkpath(aPath);
  return aPath;
}

void setMode(const QString& aPath, mode_t aMode) { ::chmod(QFile::encodeName(aPath).constData(), aMode); }

// ---------------------------------------------------------------- the table

// A fixture the test made, with what turns permissions off and on again
// (off only around the open, so the bytes can be read before and after).
struct TFixture {
  QString File;
  std::function<void()> Restrict;
  std::function<void()> Restore;
};

struct TRefusalCase {
  const char* Name;
  std::function<TFixture(const QString& aDir)> Make;
  // The class raised, or "opened" when the file must open.
  const char* Class;
  // The message, {file} and {folder} standing for the fixture's file and
  // folder, "…" for SQLite's own account of what it found.
  const char* Message;
  bool Unprivileged = false;
  // Open with the create flag (the file does not exist yet).
  bool Create = false;
};

TFixture plain(const QString& aFile) { return {aFile, {}, {}}; }

TFixture readOnly(const QString& aFile) {
  return {aFile, [=] { setMode(aFile, 0444); }, [=] { setMode(aFile, 0644); }};
}

const char* const cNotAProject = "{file} is not a project file: %1. It was not opened and was left as it is.";
const char* const cDamaged =
    "The project file {file} is damaged and cannot be opened (…). Nothing was written to it. Please restore the "
    "project from a backup.";
const char* const cDamagedHeader =
    "The project file {file} is damaged and cannot be opened (file is not a database). Nothing was written to it. "
    "Please restore the project from a backup.";
// What SQLite reports for a page whose header is overwritten.
const char* const cDamagedPage =
    "The project file {file} is damaged and cannot be opened (Page …: btreeInitPage() returns error code 11). "
    "Nothing was written to it. Please restore the project from a backup.";
const char* const cReadOnlyFile =
    "The project file {file} is read-only, so no change could be saved to it. It was not opened and nothing was "
    "changed. Make the file writable, or copy the project to a folder you can write to, and open it again.";
const char* const cReadOnlyFolder =
    "The folder of the project file {file} ({folder}) is read-only, so the project cannot be saved there. Nothing "
    "was changed. Use a folder you can write to: copy the project there, or create it there.";

std::vector<TRefusalCase> refusalCases() {
  static const QByteArray notAProject = QByteArray(cNotAProject);
  static const QByteArray empty = QString::fromUtf8(notAProject).arg("the file is empty").toUtf8();
  static const QByteArray text = QString::fromUtf8(notAProject).arg("it is not a database").toUtf8();
  static const QByteArray folder = QString::fromUtf8(notAProject).arg("it is a folder").toUtf8();
  static const QByteArray foreign = QString::fromUtf8(notAProject).arg("it is a database of another program").toUtf8();
  auto in = [](const QString& aDir, const char* aName) { return aDir + QLatin1Char('/') + QLatin1String(aName); };
  return {
      {"zero-byte file", [=](const QString& d) { return plain(qntest::WriteFile(in(d, "p.qnprj"), {})); },
       "ENotAProjectFile", empty.constData()},
      {"text file",
       [=](const QString& d) { return plain(qntest::WriteFile(in(d, "p.qnprj"), "Chapter one\nIt was dark.")); },
       "ENotAProjectFile", text.constData()},
      {"folder", [=](const QString& d) { return plain(makeFolder(in(d, "p.qnprj"))); }, "ENotAProjectFile",
       folder.constData()},
      {"foreign SQLite file",
       [=](const QString& d) {
         makeForeignDb(in(d, "p.qnprj"), false);
         return plain(in(d, "p.qnprj"));
       },
       "ENotAProjectFile", foreign.constData()},
      {"foreign SQLite file in write-ahead mode",
       [=](const QString& d) {
         makeForeignDb(in(d, "p.qnprj"), true);
         return plain(in(d, "p.qnprj"));
       },
       "ENotAProjectFile", foreign.constData()},
      {"damaged page",
       [=](const QString& d) {
         const QString file = in(d, "p.qnprj");
         makeProject(file);
         overwrite(file, rootPageOffset(file, QStringLiteral("Docs")), QByteArray(20, char(0xA5)));
         return plain(file);
       },
       "EProjectFileDamaged", cDamagedPage},
      {"damaged header",
       [=](const QString& d) {
         const QString file = in(d, "p.qnprj");
         makeProject(file);
         overwrite(file, 16, QByteArray(20, char(0x5A)));  // page size, versions, reserved space
         return plain(file);
       },
       "EProjectFileDamaged", cDamagedHeader},
      {"missing file", [=](const QString& d) { return plain(in(d, "p.qnprj")); }, "EProjectFileMissing",
       "The project file {file} does not exist. It may have been moved, renamed or deleted."},
      {"sound project",
       [=](const QString& d) {
         makeProject(in(d, "p.qnprj"));
         return plain(in(d, "p.qnprj"));
       },
       "opened", ""},

      // As an unprivileged user.
      {"read-only file",
       [=](const QString& d) {
         makeProject(in(d, "p.qnprj"));
         return readOnly(in(d, "p.qnprj"));
       },
       "EProjectFileReadOnly", cReadOnlyFile, true},
      {"read-only file needing upgrade",
       [=](const QString& d) {
         makeProject(in(d, "p.qnprj"), 3, false);
         return readOnly(in(d, "p.qnprj"));
       },
       "EProjectFileReadOnly", cReadOnlyFile, true},
      {"read-only folder",
       [=](const QString& d) {
         const QString folder = makeFolder(in(d, "shelf"));
         makeProject(folder + QStringLiteral("/p.qnprj"));
         return TFixture{folder + QStringLiteral("/p.qnprj"), [=] { setMode(folder, 0555); },
                         [=] { setMode(folder, 0755); }};
       },
       "EProjectFileReadOnly", cReadOnlyFolder, true},
      {"unreadable file",
       [=](const QString& d) {
         const QString file = in(d, "p.qnprj");
         makeProject(file);
         return TFixture{file, [=] { setMode(file, 0); }, [=] { setMode(file, 0644); }};
       },
       "EProjectFileNotReadable", "The project file {file} cannot be read: you have no permission to read it.",
       true},
      {"new project in a read-only folder",
       [=](const QString& d) {
         const QString folder = makeFolder(in(d, "shelf"));
         return TFixture{folder + QStringLiteral("/p.qnprj"), [=] { setMode(folder, 0555); },
                         [=] { setMode(folder, 0755); }};
       },
       "EProjectFileReadOnly", cReadOnlyFolder, true, true},
      {"sound project, unprivileged",
       [=](const QString& d) {
         makeProject(in(d, "p.qnprj"));
         return plain(in(d, "p.qnprj"));
       },
       "opened", "", true},
  };
}

// ---------------------------------------------------------------- running a case

struct TOutcome {
  QString Class;
  QString Message;
  QString File;  // the fixture's file
  QByteArray ShaBefore;
  QByteArray ShaAfter;
  QStringList Left;  // files beside (or instead of) the fixture that the open left
};

QDataStream& operator<<(QDataStream& s, const TOutcome& o) {
  return s << o.Class << o.Message << o.File << o.ShaBefore << o.ShaAfter << o.Left;
}
QDataStream& operator>>(QDataStream& s, TOutcome& o) {
  return s >> o.Class >> o.Message >> o.File >> o.ShaBefore >> o.ShaAfter >> o.Left;
}

TOutcome runCase(const TRefusalCase& aCase, const QString& aDir) {
  TOutcome o;
  const TFixture fixture = aCase.Make(aDir);
  o.File = fixture.File;
  const QStringList before = presentFiles(fixture.File);
  o.ShaBefore = sha256(fixture.File);
  if (fixture.Restrict) fixture.Restrict();
  try {
    if (aCase.Create) {
      TDocsDb db;
      db.OpenDatabase(fixture.File, true, true);
      db.CloseDatabase();
    } else {
      auto db = TQnProjectOperator::OpenProjectFile(fixture.File);
      db->CloseDatabase();
    }
    o.Class = QStringLiteral("opened");
  } catch (const std::exception& e) {
    o.Class = ExceptionClassName(e);
    o.Message = ExceptionMessage(e);
  }
  if (fixture.Restore) fixture.Restore();
  o.ShaAfter = sha256(fixture.File);
  for (const QString& f : presentFiles(fixture.File))
    if (!before.contains(f)) o.Left << QFileInfo(f).fileName();
  return o;
}

// Whether aMessage is aPattern with {file}, {folder} and "…" (any text)
// filled in.
bool messageMatches(const QString& aMessage, const QString& aPattern, const QString& aFile) {
  QString pattern = aPattern;
  pattern.replace(QStringLiteral("{file}"), QDir::toNativeSeparators(aFile));
  pattern.replace(QStringLiteral("{folder}"), QDir::toNativeSeparators(QFileInfo(aFile).absolutePath()));
  const QStringList parts = pattern.split(QStringLiteral("…"));
  if (!aMessage.startsWith(parts.first()) || !aMessage.endsWith(parts.last())) return false;
  qsizetype at = 0;
  for (const QString& part : parts) {
    at = aMessage.indexOf(part, at);
    if (at < 0) return false;
    at += part.size();
  }
  return true;
}

void expectOutcome(const TRefusalCase& aCase, const TOutcome& o) {
  SCOPED_TRACE(aCase.Name);
  EXPECT_EQ(o.Class, QString::fromLatin1(aCase.Class)) << o.Message.toStdString();
  EXPECT_TRUE(o.Left.isEmpty()) << o.Left.join(QStringLiteral(", ")).toStdString();
  if (o.Class == QStringLiteral("opened")) return;
  EXPECT_TRUE(messageMatches(o.Message, QString::fromUtf8(aCase.Message), o.File)) << o.Message.toStdString();
  EXPECT_EQ(o.ShaAfter, o.ShaBefore) << "the refused file was changed";
}

// ---------------------------------------------------------------- the unprivileged child

struct TUnprivileged {
  uid_t Uid = 65534;
  gid_t Gid = 65534;
};

TUnprivileged unprivilegedUser() {
  TUnprivileged user;
  if (const passwd* pw = ::getpwnam("nobody")) {
    user.Uid = pw->pw_uid;
    user.Gid = pw->pw_gid;
  }
  return user;
}

bool writeAll(int aFd, const QByteArray& aBytes) {
  qsizetype done = 0;
  while (done < aBytes.size()) {
    const ssize_t n = ::write(aFd, aBytes.constData() + done, size_t(aBytes.size() - done));
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// Runs aCases in a forked child. When this process is root the child first
// drops to the unprivileged user for good (groups, group, user), so that
// permission bits bind it as they bind a user; otherwise it already is one.
// The child only observes; the outcomes come back through a pipe.
std::vector<TOutcome> runUnprivileged(const std::vector<TRefusalCase>& aCases, const QString& aBase) {
  const bool root = ::geteuid() == 0;
  const TUnprivileged user = unprivilegedUser();
  if (root) {
    EXPECT_EQ(::chown(QFile::encodeName(aBase).constData(), user.Uid, user.Gid), 0);
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(user.Gid) != 0 || ::setuid(user.Uid) != 0)) ::_exit(3);
    // The drop must be for good: back to root must fail.
    if (root && (::setuid(0) == 0 || ::geteuid() == 0)) ::_exit(4);
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    try {
      for (size_t i = 0; i < aCases.size(); ++i)
        stream << runCase(aCases[i], makeFolder(aBase + QStringLiteral("/case%1").arg(i)));
    } catch (...) {
      ::_exit(6);  // a fixture could not be made
    }
    ::_exit(writeAll(fds[1], out) ? 0 : 5);
  }
  ::close(fds[1]);
  QByteArray in;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) in.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  std::vector<TOutcome> outcomes;
  QDataStream stream(in);
  while (!stream.atEnd()) {
    TOutcome o;
    stream >> o;
    outcomes.push_back(o);
  }
  return outcomes;
}

// ---------------------------------------------------------------- tests

TEST(DocsDbRefusal, EachCaseEndsAsExpectedAndARefusedFileIsLeftAsItWas) {
  TTempFolder dir;
  std::vector<TRefusalCase> unprivileged;
  int i = 0;
  for (const TRefusalCase& c : refusalCases()) {
    if (c.Unprivileged) {
      unprivileged.push_back(c);
      continue;
    }
    expectOutcome(c, runCase(c, makeFolder(dir.File(QStringLiteral("case%1").arg(i++)))));
  }
  ASSERT_FALSE(unprivileged.empty());
  QTemporaryDir base(QDir::tempPath() + QStringLiteral("/qn-refusal-XXXXXX"));
  const std::vector<TOutcome> outcomes = runUnprivileged(unprivileged, base.path());
  ASSERT_EQ(outcomes.size(), unprivileged.size());
  for (size_t k = 0; k < outcomes.size(); ++k) expectOutcome(unprivileged[k], outcomes[k]);
}

TEST(DocsDbRefusal, EveryFileWithDamageSQLiteFindsIsRefusedAndNeverWritten) {
  TTempFolder dir;
  const QString pristine = dir.File(QStringLiteral("pristine.qnprj"));
  makeProject(pristine, 300, true, 100);
  const QByteArray bytes = qntest::ReadFile(pristine);
  int damaged = 0;
  for (quint32 seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // 20 random bytes somewhere in the middle half of the file.
    QRandomGenerator random(seed);
    QByteArray copy = bytes;
    const qsizetype at = copy.size() / 4 + random.bounded(int(copy.size() / 2 - 20));
    for (int k = 0; k < 20; ++k) copy[at + k] = char(random.bounded(256));
    const QString file = dir.File(QStringLiteral("damaged%1.qnprj").arg(seed));
    qntest::WriteFile(file, copy);
    // The judge: SQLite's full integrity check, on a copy of its own.
    const QString judged = dir.File(QStringLiteral("judged%1.qnprj").arg(seed));
    qntest::WriteFile(judged, copy);
    bool sound = false;
    try {
      TSqlDbConnection c(judged);
      c.Connect(true, true);
      sound = c.IntegrityCheck() == QStringList{QStringLiteral("ok")};
    } catch (const ESQLite3Exception&) {
    }
    const QByteArray before = sha256(file);
    QString outcome = QStringLiteral("opened");
    try {
      TQnProjectOperator::OpenProjectFile(file)->CloseDatabase();
    } catch (const std::exception& e) {
      outcome = ExceptionClassName(e);
    }
    if (sound) {
      EXPECT_EQ(outcome, QStringLiteral("opened"));
      continue;
    }
    ++damaged;
    EXPECT_EQ(outcome, QStringLiteral("EProjectFileDamaged"));
    EXPECT_EQ(sha256(file), before) << "a damaged file was written";
    EXPECT_EQ(presentFiles(file), QStringList{file});
  }
  // The seeds must really exercise the refusal.
  EXPECT_GE(damaged, 5);
}

// The page check runs beside the reading of the tree; a damaged project
// whose last session left changes in its log is refused with both files
// left as they were.
TEST(DocsDbRefusal, ADamagedProjectKeepsTheLogOfAnEarlierSessionUncopied) {
  TTempFolder dir;
  const QString live = dir.File(QStringLiteral("live.qnprj"));
  const QString file = dir.File(QStringLiteral("p.qnprj"));
  makeProject(live);
  const qint64 docsRoot = rootPageOffset(live, QStringLiteral("Docs"));
  {
    TSqlDbConnection c(live);
    c.Connect();
    c.ExecuteScript(QStringLiteral("insert into ProjectOptions (OptionKey, OptionValue) values ('k', 'v');"));
    ASSERT_TRUE(QFile::copy(live, file));
    ASSERT_TRUE(QFile::copy(live + QStringLiteral("-wal"), file + QStringLiteral("-wal")));
  }
  overwrite(file, docsRoot, QByteArray(20, char(0xA5)));
  ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
  const QByteArray fileSha = sha256(file), logSha = sha256(file + QStringLiteral("-wal"));
  EXPECT_THROW(TQnProjectOperator::OpenProjectFile(file), EProjectFileDamaged);
  EXPECT_EQ(sha256(file), fileSha);
  EXPECT_EQ(sha256(file + QStringLiteral("-wal")), logSha);
}

TEST(DocsDbRefusal, ARefusedFileKeepsTheLogOfAnEarlierSessionUncopied) {
  TTempFolder dir;
  const QString live = dir.File(QStringLiteral("live.db"));
  const QString file = dir.File(QStringLiteral("p.qnprj"));
  {
    // Another program's database copied while its changes still sit in the
    // log, as a crash leaves it.
    TSqlDbConnection c(live);
    c.Connect();
    c.SetJournalMode(TSqlJournalMode::Wal);
    c.ExecuteScript(QStringLiteral("create table Customers (Id integer primary key, Name text);"
                                   "insert into Customers (Name) values ('Ada');"));
    ASSERT_TRUE(QFile::copy(live, file));
    ASSERT_TRUE(QFile::copy(live + QStringLiteral("-wal"), file + QStringLiteral("-wal")));
  }
  ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
  const QByteArray fileSha = sha256(file), logSha = sha256(file + QStringLiteral("-wal"));
  EXPECT_THROW(TQnProjectOperator::OpenProjectFile(file), ENotAProjectFile);
  EXPECT_EQ(sha256(file), fileSha);
  EXPECT_EQ(sha256(file + QStringLiteral("-wal")), logSha);
}

TEST(DocsDbRefusal, EveryRefusalIsAnExceptionOfTheCommonBaseCarryingTheFile) {
  TTempFolder dir;
  const QString file = dir.File(QStringLiteral("empty.qnprj"));
  qntest::WriteFile(file, {});
  try {
    TQnProjectOperator::OpenProjectFile(file);
    FAIL() << "opened";
  } catch (const EProjectFileRefused& e) {
    EXPECT_EQ(e.FileName, file);
    EXPECT_NE(dynamic_cast<const Exception*>(&e), nullptr);
    std::unique_ptr<Exception> clone(e.Clone());
    EXPECT_EQ(clone->ClassName(), QStringLiteral("ENotAProjectFile"));
  }
}

}  // namespace
