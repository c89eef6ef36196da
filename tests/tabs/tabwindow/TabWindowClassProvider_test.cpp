// The registry of tab kinds: registration order, the first kind that
// accepts a document, the seven kinds' rules in their order, and the
// kinds the add-in registers when its application object is made.
#include "QnAppU.h"
#include "QnDocU.h"
#include "TabKindRulesU.h"
#include "TabKindsU.h"
#include "TabWindowClassProviderU.h"
#include "TextFileExtsU.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TRule = bool (*)(TQnProject*, TQnDoc*, TQnSelectorType);

// The registry keeps and hands back the address it was given, so the kind returned here must go
// into a named variable that lives as long as the provider is asked.
TTabWindowKind StubKind(const char* aName, TRule aRule) {
  return TTabWindowKind{QString::fromLatin1(aName), aRule, [] { return true; }, {}};
}

bool Always(TQnProject*, TQnDoc*, TQnSelectorType) { return true; }
bool Never(TQnProject*, TQnDoc*, TQnSelectorType) { return false; }

// Null becomes "nil", so a table row can expect that no kind accepts, by name like the others.
QString NameOf(TfrmTabWindowBaseClass aKind) { return aKind ? aKind->ClassName : QStringLiteral("nil"); }

// A document of the given type and extension under a root of its own,
// with a child when asked.
class TLooseDoc {
public:
  // FDoc's initializer takes the address of FRoot, which works because FRoot is declared first and
  // so is already constructed.
  TLooseDoc(TQnDocType aType, const QString& aExt, bool aWithChild) : FDoc(new TQnDoc(&FRoot)) {
    FRoot.AddChild(FDoc, nullptr);
    FDoc->SetTitle(QStringLiteral("Chapter"));
    FDoc->SetDocType(aType);
    FDoc->SetExt(aExt);
    // The bare child only makes the document a parent: with one, ".txt" goes to the corkboard
    // instead of the text kind, while ".docx" stays with the word editor.
    if (aWithChild) FDoc->AddChild(new TQnDoc(&FRoot), nullptr);
  }
  // The destructor body runs before the members are destroyed, so the tree made with new is freed
  // while its root is still whole. Doc() must not be used after that.
  ~TLooseDoc() { FRoot.FreeChildren(); }
  TQnDoc* Doc() const { return FDoc; }

private:
  TQnDoc FRoot;
  TQnDoc* FDoc;
};

}  // namespace

TEST(TabWindowClassProvider, ASecondRegistrationAnswersFalseAndKeepsTheOrder) {
  const TTabWindowKind a = StubKind("A", &Always), b = StubKind("B", &Always);
  TTabWindowClassProvider provider;
  EXPECT_TRUE(provider.RegisterFormClass(&a));
  EXPECT_TRUE(provider.RegisterFormClass(&b));
  // Repeating the address already held answers false, as null does below; the list at the end
  // shows that neither added an entry nor moved one.
  EXPECT_FALSE(provider.RegisterFormClass(&a));
  EXPECT_FALSE(provider.RegisterFormClass(nullptr));
  EXPECT_EQ(provider.Items(), (std::vector<TfrmTabWindowBaseClass>{&a, &b}));
}

TEST(TabWindowClassProvider, TheFirstKindThatAcceptsTheDocumentInRegistrationOrder) {
  const TTabWindowKind refuses = StubKind("Refuses", &Never), first = StubKind("First", &Always),
                       second = StubKind("Second", &Always);
  TLooseDoc doc(TQnDocType::dtNormal, QStringLiteral(".docx"), false);
  TTabWindowClassProvider provider;
  EXPECT_EQ(provider.GetFormClass(nullptr, doc.Doc(), TQnSelectorType::stPrjMgr), nullptr) << "empty registry";
  provider.RegisterFormClass(&refuses);
  // A registry with entries still answers null when each of them refuses, so callers have to
  // handle null even after registration.
  EXPECT_EQ(provider.GetFormClass(nullptr, doc.Doc(), TQnSelectorType::stPrjMgr), nullptr) << "none accepts";
  provider.RegisterFormClass(&first);
  provider.RegisterFormClass(&second);
  // Both "First" and "Second" accept the document and "Refuses" is passed over, so the answer can
  // only come from the order of registration.
  EXPECT_EQ(provider.GetFormClass(nullptr, doc.Doc(), TQnSelectorType::stPrjMgr), &first);
}

// The seven kinds' rules, registered in the add-in's order, decide which
// kind opens a document.
TEST(TabWindowClassProvider, TheSevenRulesInTheirOrderChooseTheKind) {
  // The order of this array is what is tested, because several rules accept the same document. The
  // array outlives the provider's use of its addresses.
  const TTabWindowKind kinds[] = {
      StubKind("WordEditor", &tabkinds::WordEditorSupportsDoc), StubKind("Corkboard", &tabkinds::CorkboardSupportsDoc),
      StubKind("Image", &tabkinds::ImageSupportsDoc),           StubKind("Svg", &tabkinds::SvgSupportsDoc),
      StubKind("Pdf", &tabkinds::PdfSupportsDoc),               StubKind("TextFile", &tabkinds::TextFileSupportsDoc),
      StubKind("AnyFile", &tabkinds::AnyFileSupportsDoc)};
  TTabWindowClassProvider provider;
  // A kind that failed to register would make the rows below fail misleadingly, so the test stops
  // here instead.
  for (const TTabWindowKind& k : kinds) ASSERT_TRUE(provider.RegisterFormClass(&k));

  using enum TQnDocType;
  struct TCase {
    TQnDocType type;
    const char* ext;
    bool withChild;
    TQnSelectorType selector;
    const char* kind;
  };
  const TQnSelectorType mgr = TQnSelectorType::stPrjMgr;
  // Neighbouring rows differ in one input to show what decides. ".zip" chosen from the corkboard
  // gives "Corkboard", but from the outline "AnyFile". A compile output with ".md" is still
  // "TextFile", while one with ".pdf" is refused by all seven and gives "nil".
  const TCase cases[] = {
      {dtFolder, "folder", false, mgr, "Corkboard"},
      {dtFolder, ".md", false, mgr, "Corkboard"},
      {dtFolder, ".docx", false, mgr, "Corkboard"},
      {dtDraftsFolder, "folder", false, mgr, "Corkboard"},
      {dtNormal, ".TXT", false, mgr, "TextFile"},
      {dtNativeCompileOutput, ".docx", false, mgr, "WordEditor"},
      {dtNormal, ".RTF", false, mgr, "WordEditor"},
      {dtNormal, ".doc", false, mgr, "WordEditor"},
      {dtNormal, ".docx", true, mgr, "WordEditor"},
      {dtNormal, ".txt", true, mgr, "Corkboard"},
      {dtNormal, ".zip", false, TQnSelectorType::stCorkboard, "Corkboard"},
      {dtNormal, ".zip", false, mgr, "AnyFile"},
      {dtNormal, "", false, mgr, "AnyFile"},
      {dtNormal, ".svg", false, mgr, "Svg"},
      {dtNormal, ".PNG", false, mgr, "Image"},
      {dtNormal, ".jpeg", false, mgr, "Image"},
      {dtNormal, ".pdf", false, mgr, "Pdf"},
      {dtNativeCompileOutput, ".md", false, mgr, "TextFile"},
      {dtNativeCompileOutput, ".pdf", false, mgr, "nil"},
      {dtPrjSettings, ".zip", false, mgr, "nil"},
  };
  for (const TCase& c : cases) {
    // Each row gets a fresh document, so no child or type is carried over from the row before.
    TLooseDoc doc(c.type, QString::fromLatin1(c.ext), c.withChild);
    EXPECT_EQ(NameOf(provider.GetFormClass(nullptr, doc.Doc(), c.selector)), QString::fromLatin1(c.kind))
        << "type " << int(c.type) << " ext " << c.ext << (c.withChild ? " with a child" : "");
  }
  EXPECT_FALSE(tabkinds::AnyFileSupportsDoc(nullptr, nullptr, mgr)) << "no document";
}

// Every text-file extension the importer takes is the text kind's.
TEST(TabWindowClassProvider, TheTextKindTakesTheImportersTextExtensions) {
  for (const QString& ext : word::TextFileExts()) {
    // Upper case shows that the rule ignores case, as ".TXT" does in the table above.
    TLooseDoc doc(TQnDocType::dtNormal, ext.toUpper(), false);
    EXPECT_TRUE(tabkinds::TextFileSupportsDoc(nullptr, doc.Doc(), TQnSelectorType::stPrjMgr)) << ext.toStdString();
  }
}

// The hand-over the add-in library makes: each application object runs
// RegisterTabKinds, and the second registers nothing again.
TEST(TabKinds, EachApplicationObjectRegistersTheKindsOnceInTheirOrder) {
  // An application object left by an earlier test would keep QnApp() from making a new one, and
  // the registrations set next would not run.
  FreeQnApp();
  const TQnAppRegistrations previous = SetQnAppRegistrations({&RegisterTabKinds, {}});
  QnApp();
  // This is a copy, so the later comparison is with the list as it stood after the first
  // application object, not with the live one.
  const std::vector<TfrmTabWindowBaseClass> once = TTabWindowClassProvider::GetInst().Items();
  EXPECT_EQ(once, TabKindsInOrder());
  FreeQnApp();
  QnApp();
  EXPECT_EQ(TTabWindowClassProvider::GetInst().Items(), once);
  // The object made under the test's registrations goes before the previous ones are put back, so
  // the next QnApp() runs those.
  FreeQnApp();
  SetQnAppRegistrations(previous);
}
