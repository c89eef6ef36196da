#include "ZuHtmlUtils.h"

#include "StrUtilsEx.h"

namespace {
QString fillExtraStyles(const QString& html, const QString& extraStyles) {
  return ReplaceAllStr(html, QStringLiteral("{{extraStyles}}"), extraStyles);
}
}  // namespace

QString TZuHtmlUtils::WrapAsRedSpan(const QString& aContent, const QString& aExtraStyles) {
  return fillExtraStyles(QStringLiteral("<span style=\"color: red; {{extraStyles}}\">"), aExtraStyles) + aContent +
         QStringLiteral("</span>");
}
