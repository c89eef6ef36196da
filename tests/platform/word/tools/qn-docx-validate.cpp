// qn-docx-validate FILE...: checks .docx packages (see PackageValidator.h)
// and prints errors and warnings; the exit code is 1 when any file has
// errors.
#include "PackageValidator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList files = app.arguments().mid(1);
  if (files.isEmpty()) {
    std::fputs("usage: qn-docx-validate FILE...\n", stderr);
    return 2;
  }
  int rc = 0;
  for (const QString& file : files) {
    const wordtest::ValidationReport report = wordtest::ValidatePackage(file);
    const QString text = report.ToString();
    const QString line = file + (report.Ok() ? QStringLiteral(": ok\n") : QStringLiteral(": errors\n")) +
                         (text.isEmpty() ? QString() : text + QLatin1Char('\n'));
    std::fputs(line.toLocal8Bit().constData(), stdout);
    if (!report.Ok()) rc = 1;
  }
  return rc;
}
