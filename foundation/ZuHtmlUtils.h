// Small builders of HTML snippets.
#pragma once

#include <QString>

class TZuHtmlUtils {
public:
  // <span style="color: red; EXTRA">CONTENT</span>; the content is inserted
  // as given (it is HTML already).
  static QString WrapAsRedSpan(const QString& aContent, const QString& aExtraStyles = {});
};
