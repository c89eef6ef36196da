// The shell's system image list: every icon the process has asked the
// desktop for, each under one index for the life of the process, shown at 16
// or 32 pixels through image lists that share (do not own) it.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qn {

// Where icons come from: the desktop's file icons and the icon theme.
class IShellIconSource {
public:
  virtual ~IShellIconSource() = default;
  // The icon of an existing file or folder; a null icon when there is none.
  virtual QIcon IconForPath(const QString& path) = 0;
  // The icon of a normal file of that name, decided by its name alone.
  virtual QIcon IconForFileName(const QString& name) = 0;
};

// QFileIconProvider for paths, the MIME type's theme icon for names.
class TQtShellIconSource : public IShellIconSource {
public:
  QIcon IconForPath(const QString& path) override;
  QIcon IconForFileName(const QString& name) override;
};

class TShellSystemImageList {
public:
  static TShellSystemImageList& Instance();

  // Replaces where icons come from (tests); the list is emptied.
  void SetSource(std::shared_ptr<IShellIconSource> source);
  // The index of the path's icon, added when new; -1 when there is none.
  int IndexForPath(const QString& path);
  int IndexForFileName(const QString& name);
  QIcon Icon(int index) const;  // null outside the list
  int Count() const;

private:
  TShellSystemImageList();
  int add(const QIcon& icon);
  std::shared_ptr<IShellIconSource> source() const;

  mutable std::mutex FLock;
  std::shared_ptr<IShellIconSource> FSource;
  std::vector<QIcon> FIcons;
  std::map<QString, int> FByIdentity;  // theme name or cache key -> index
};

// An image list of one size over the system list.
class TShellImageList {
public:
  explicit TShellImageList(int size) : FSize(size) {}
  int Size() const { return FSize; }
  int Count() const { return TShellSystemImageList::Instance().Count(); }
  QIcon Icon(int index) const { return TShellSystemImageList::Instance().Icon(index); }
  QPixmap Pixmap(int index) const;  // Size x Size; null outside the list

private:
  int FSize;
};

}  // namespace qn
