// The framework's identifiers of the add-in's ribbon controls and menu
// items: keys the command handlers are bound by, with no meaning beyond
// identity. Constant-initialised, as nothing in the library may depend on
// the order of its static initialisers.
#pragma once

#include <QString>

namespace inkharbor::ids {
// Ribbon.
inline constexpr QLatin1String RibbonTab("adxRibbonTab6E1F0C3A2D7B4B9E8F51A7C20D9E4B36");
// Groups and buttons are passed to the framework under these keys in declareRibbon. A new control
// needs a value of its own, since Find has nothing but the id to tell controls apart.
inline constexpr QLatin1String GroupProjects("adxRibbonGroup523BFFE78C684AB595D1D23F94D0E128");
inline constexpr QLatin1String BtnOpenProject("adxRibbonButton0A5D7E2B61C94F1A8E3B7C4D2F6A9B10");
inline constexpr QLatin1String BtnNewProject("adxRibbonButton1B6E8F3C72DA4F2B9F4C8D5E3A7B0C21");
inline constexpr QLatin1String BtnCloseProject("adxRibbonButton2C7F904D83EB4A3CA05D9E6F4B8C1D32");
inline constexpr QLatin1String GroupPanes("adxRibbonGroup3D80A15E94FC4B4DB16EAF705C9D2E43");
// UpdateMenuState looks up this toggle and the right one by these constants, so a changed value
// stays in step as long as both places use the constant.
inline constexpr QLatin1String BtnToggleLeftPane("adxRibbonButton4E91B26FA50D4C5EC27FB0816DAE3F54");
inline constexpr QLatin1String BtnToggleRightPane("adxRibbonButton5FA2C370B61E4D6FD380C1927EBF4065");
inline constexpr QLatin1String GroupHelp("adxRibbonGroup60B3D481C72F4E70E491D2A38FC05176");
inline constexpr QLatin1String BtnOpenManual("adxRibbonButton71C4E592D8304F81F5A2E3B490D16287");
inline constexpr QLatin1String BtnAbout("adxRibbonButton82D5F6A3E9414092A6B3F4C5A1E27398");
// Its button is declared but hidden, as is that of BtnScaleFontSize.
inline constexpr QLatin1String BtnDebug("adxRibbonButton93E607B4FA5241A3B7C405D6B2F384A9");
inline constexpr QLatin1String GroupMore("adxRibbonGroupA4F718C50B6352B4C8D516E7C30495BA");
// A menu inside the "More" group; BtnCopySystemInfo is declared under it, not directly in the
// group.
inline constexpr QLatin1String MenuTools("adxRibbonMenuB50829D61C7463C5D9E627F8D415A6CB");
inline constexpr QLatin1String BtnCopySystemInfo("adxRibbonButtonC6193AE72D8574D6EAF73809E526B7DC");
inline constexpr QLatin1String BtnScaleFontSize("adxRibbonButtonD72A4BF83E9685E7FB0849A1F637C8ED");
inline constexpr QLatin1String BtnCheckForUpdates("adxRibbonButtonE83B5C094FA796F80C195AB20748D9FE");

// Command-bar menu ("&Quillnest" on the bar "Quillnest").
inline constexpr QLatin1String MenuBar("Quillnest");
// The menu's keys are braced GUIDs, while the ribbon's carry a prefix that names the type of
// control.
inline constexpr QLatin1String Popup("{A1B2C3D4-0E1F-4A5B-8C6D-7E8F9A0B1C2D}");
// A command offered in both places has two ids, one for each control. BtnNewProject and
// ItemNewProject, for example, both end in CreateNewProject, so a change to the command belongs in
// that worker.
inline constexpr QLatin1String ItemNewProject("{DF8387DE-6236-4D90-9B68-F290EACDE864}");
inline constexpr QLatin1String ItemOpenProject("{E0948AEF-7347-4EA1-AC79-0A1BFBDEF975}");
inline constexpr QLatin1String ItemCloseProject("{F1A59BF0-8458-4FB2-BD8A-1B2C0CEF0A86}");
inline constexpr QLatin1String ItemToggleLeftPane("{02B6AC01-9569-40C3-8E9B-2C3D1DF01B97}");
inline constexpr QLatin1String ItemToggleRightPane("{13C7BD12-A67A-41D4-9FAC-3D4E2E012CA8}");
inline constexpr QLatin1String ItemOpenManual("{24D8CE23-B78B-42E5-A0BD-4E5F3F123DB9}");
inline constexpr QLatin1String ItemAbout("{35E9DF34-C89C-43F6-B1CE-5F60402344CA}");
// The submenu that holds ItemCopySystemInfo, the counterpart of MenuTools on the ribbon.
inline constexpr QLatin1String ItemTools("{46FAE045-D9AD-4407-82DF-607151345ADB}");
inline constexpr QLatin1String ItemCopySystemInfo("{570BF156-EABE-4518-93E0-718262456BEC}");
inline constexpr QLatin1String ItemCheckForUpdates("{681C0267-FBCF-4629-A4F1-829373567CFD}");
}  // namespace inkharbor::ids
