// The project open and save dialogs: Qt's own file dialog (never the
// desktop's, so tests and the host's scripted mode can answer it) for
// ".qnprj" files. A chosen path is checked before the dialog closes: its
// folder must exist, for opening the file must exist too, and saving over
// an existing file asks first. A refused path shows why and keeps the
// dialog open.
#pragma once

#include <QFileDialog>

class TQnProjectFileDialog : public QFileDialog {
  Q_OBJECT
public:
  enum class TMode { Open, Save };

  static inline const QString cFilter =
      QStringLiteral("Quillnest Project (*.qnprj)|*.qnprj|All Files (*.*)|*.*");
  static inline const QString cDefaultExt = QStringLiteral("qnprj");

  TQnProjectFileDialog(TMode aMode, QWidget* aParent = nullptr);

  TMode Mode() const { return FMode; }
  // The chosen file after an accepted run; empty otherwise.
  QString FileName() const { return FFileName; }

  // Why the path cannot be taken in that mode; empty when it can.
  static QString RefusalOf(TMode aMode, const QString& aPath);

  // Forgets an earlier choice, then runs the dialog.
  int exec() override;
  // Checks the selected path (see above) and closes only when it passes.
  void accept() override;

private:
  TMode FMode;
  QString FFileName;
};

// The open dialog ("dlgOpenPrj"): the chosen existing project file, or
// empty when cancelled.
QString ShowOpenProjectDialog(QWidget* aParent = nullptr);
// The save dialog ("dlgSavePrj"): the chosen name with ".qnprj" ensured, or
// empty when cancelled.
QString ShowCreateNewProjectDialog(QWidget* aParent = nullptr);
