// The module's resources as the host's loader reads them from h-proj.kvx.
#include "support/host_fixture.h"

#include "resources/control_ids.h"

#include <kelvarin/host.h>
#include <win16/headless.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The tests read the built module from the build tree, so it has to be built before they run.
std::string BuiltModule() { return BuildTreePath("bin/h-proj.kvx"); }

// Takes the resource at its full stored size, so comparing vectors also checks the length and any
// padding. The pointer must not be null.
std::vector<uint8_t> Bytes(const KvxResource* r) { return std::vector<uint8_t>(r->data, r->data + r->size); }

// A command list laid out by hand: u16 3, the type, a zero byte, thirteen ids at odd offsets, the flags.
std::vector<uint8_t> ExpectedCommandList(const char* type, std::vector<uint16_t> ids, uint16_t flags) {
    // The block starts as 64 zero bytes, so each byte not set below is expected to be zero in the
    // module too.
    std::vector<uint8_t> bytes(64, 0);
    bytes[0] = 3;
    for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<uint8_t>(type[i]);
    // The type fills bytes 2 to 5 and byte 6 stays zero. Thirteen ids of two bytes run from 7 to
    // 32, right up to the flags at 33; a fourteenth would be overwritten by them. The low byte
    // comes first: 501 is 0x01F5 and is stored as F5 01.
    size_t at = 7;
    for (uint16_t id : ids) {
        bytes[at++] = static_cast<uint8_t>(id & 0xFF);
        bytes[at++] = static_cast<uint8_t>(id >> 8);
    }
    bytes[33] = static_cast<uint8_t>(flags & 0xFF);
    bytes[34] = static_cast<uint8_t>(flags >> 8);
    return bytes;
}

// Pads with zeros to 32 bytes; a longer head would be cut off.
std::vector<uint8_t> Expected32(std::vector<uint8_t> head) {
    head.resize(32, 0);
    return head;
}

// The module is loaded afresh for each test and unloaded before the host fixture is torn down. If
// loading fails, the assertion in SetUp keeps the test body from running, but TearDown is still
// called.
class ModuleResourcesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string error;
        ASSERT_TRUE(kv::LoadModule(BuiltModule(), &error)) << error;
    }
    void TearDown() override {
        kv::UnloadModule();
        HostTest::TearDown();
    }
};

TEST_F(ModuleResourcesTest, DeclaresItsThreeWindowTypes) {
    const kv::ModuleInfo* module = kv::LoadedModule();
    ASSERT_NE(module, nullptr);
    // Vectors are compared in order, so the sequence of the three types is checked as well as
    // their presence.
    EXPECT_EQ(module->windowTypes, (std::vector<TypeCode>{kTypePROJ, kTypeLIBR, kTypeFOLD}));
    EXPECT_NE(module->xnew, nullptr);
    EXPECT_NE(module->xmessage, nullptr);
    EXPECT_NE(module->xdispose, nullptr);
    EXPECT_NE(module->windowProc, nullptr);
    // An assertion and not an expectation, because wep is called on the next line; the other entry
    // points are only checked for being there.
    ASSERT_NE(module->wep, nullptr);
    for (int16_t code : {0, 1, -1, 32767}) EXPECT_EQ(module->wep(code), 1);
}

TEST_F(ModuleResourcesTest, ResourcesAreByteExact) {
    struct Case {
        TypeCode type;
        uint16_t id;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint16_t> project = {501, 504, 506, 542, 541, 547, 546, 502, 579, 593, 557, 596, 525};
    // The same thirteen ids as in the project's list, but with 525 after 502 and not at the end.
    // Order is part of the bytes, so the lists are not interchangeable. The folder type uses the
    // project's list and flags.
    const std::vector<uint16_t> library = {501, 504, 506, 542, 541, 547, 546, 502, 525, 579, 593, 557, 596};
    const Case cases[] = {
        {kResTYPE, kTypeResourceId, Expected32({0, 0, 'R', 'L', 'D', 'H'})},
        {kResHDLR, kFirstHandlerId, Expected32({0, 0, 'P', 'R', 'O', 'J'})},
        {kResHDLR, kFirstHandlerId + 1, Expected32({0, 0, 'L', 'I', 'B', 'R'})},
        {kResHDLR, kFirstHandlerId + 2, Expected32({0, 0, 'F', 'O', 'L', 'D'})},
        {kResHDVS, kHdvsResourceId, Expected32({0, 0, 2, 0})},
        {kResMFLG, 1, ExpectedCommandList("PROJ", project, 0x2000)},
        {kResMFLG, 2, ExpectedCommandList("LIBR", library, 0)},
        {kResMFLG, 3, ExpectedCommandList("FOLD", project, 0x2000)},
    };
    for (const Case& c : cases) {
        const KvxResource* r = kv::FindModuleResource(c.type, c.id);
        ASSERT_NE(r, nullptr) << "resource " << c.id;
        EXPECT_EQ(Bytes(r), c.bytes) << "resource " << c.id;
    }
}

TEST_F(ModuleResourcesTest, ControlMenusLoadAsWindowsMenus) {
    struct Item {
        UINT id;
        const char* text;
    };
    // An id of 0 marks a separator, which has no text. The loop below relies on this both to skip
    // the id check and to decide where MF_SEPARATOR must be set.
    const Item expected[] = {{579, "&Options..."}, {0, ""},           {SC_RESTORE, "&Restore"},
                             {SC_MOVE, "&Move"},   {SC_SIZE, "&Size"}, {SC_MINIMIZE, "Mi&nimize"},
                             {0, ""},              {SC_CLOSE, "&Close\tCtrl+F4"}};
    for (const char* name : {"PROJ", "LIBR", "FOLD"}) {
        // The menus are found by name, with 0 in place of the number.
        const KvxResource* r = kv::FindModuleResource(kResMENU, 0, name);
        ASSERT_NE(r, nullptr) << name;
        HMENU menu = LoadMenuIndirect(r->data);
        ASSERT_NE(menu, 0) << name;
        // The loop reads eight entries of expected, so the count is settled first.
        ASSERT_EQ(GetMenuItemCount(menu), 8) << name;
        for (int i = 0; i < 8; ++i) {
            char text[64] = {0};
            GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            EXPECT_STREQ(text, expected[i].text) << name << " item " << i;
            if (expected[i].id) {
                EXPECT_EQ(GetMenuItemID(menu, i), expected[i].id) << name << " item " << i;
            }
            bool separator = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
            EXPECT_EQ(separator, expected[i].id == 0) << name << " item " << i;
        }
        // The menu belongs to no window that would destroy it, so the test does so.
        DestroyMenu(menu);
    }
}

// The host's templates of the module's dialogs and the module's dialog
// procedures name the same controls from two sides of the layering: every
// control the module names is in its template, of the kind it expects.
using ControlIdsTest = HostTest;

// The module is not loaded for this test: its control numbers come from the header at compile
// time, and the templates are those registered under the host's instance.
TEST_F(ControlIdsTest, TheHostsTemplatesHoldTheControlsTheModuleNames) {
    using K = DialogControlKind;
    // A range of control numbers, both ends included; a single control is given as first and last
    // alike. The numbers in a range must be consecutive, since each one is looked up, and first
    // must not be greater than last, or the row would check nothing.
    struct Controls {
        int16_t dialog;
        int16_t first, last;
        K kind;
    };
    const Controls cases[] = {
        {kPrintProgressDialog, kPrintProgressText, kPrintProgressText, K::Static},
        {kPrintProgressDialog, kPrintProgressFormat, kPrintProgressFormat, K::Static},
        {kOptionsDialog, kOptionsFirstSizeButton, kOptionsLastSizeButton, K::RadioButton},
        {kOptionsDialog, kOptionsExplanationText, kOptionsExplanationText, K::Static},
        {kOptionsDialog, kOptionsFirstSortButton, kOptionsLastSortButton, K::RadioButton},
        {kOptionsDialog, kOptionsMarkCopiesBox, kOptionsMarkCopiesBox, K::CheckBox},
        {kOptionsDialog, kOptionsCollectCopiesBox, kOptionsCollectCopiesBox, K::CheckBox},
        {kOptionsDialog, kOptionsShowPicturesBox, kOptionsShowPicturesBox, K::CheckBox},
        {kNameDialog, kNameDialogField, kNameDialogField, K::Edit},
        {kFindDialog, kFindNamesBox, kFindComment3Box, K::CheckBox},
        {kFindDialog, kFindTextField, kFindTextField, K::Edit},
        {kFindDialog, kFindAllButton, kFindAllButton, K::DefPushButton},
        {kFindDialog, kFindNextButton, kFindNextButton, K::PushButton},
        {kDialog1071, kDialog1071ChoiceBBox, kDialog1071ChoiceABox, K::CheckBox},
        {kDialog1071, kDialog1071NumberField, kDialog1071NumberField, K::Edit},
        {kProjectModeDialog, kProjectModeEverything, kProjectModeAsStored, K::RadioButton},
    };
    for (const Controls& c : cases) {
        const DialogTemplate* dialog = w16::RegisteredDialogTemplate(HostGetInstance(), c.dialog);
        ASSERT_NE(dialog, nullptr) << c.dialog;
        for (int16_t id = c.first; id <= c.last; ++id) {
            const DialogControlTemplate* found = nullptr;
            for (int16_t i = 0; i < dialog->controlCount; ++i) {
                // The search runs to the end, so if a number occurred twice the later control
                // would be the one whose kind is compared.
                if (dialog->controls[i].id == id) found = &dialog->controls[i];
            }
            // Stops the test before a missing control's kind is read.
            ASSERT_NE(found, nullptr) << "dialog " << c.dialog << " has no control " << id;
            EXPECT_EQ(found->kind, c.kind) << "dialog " << c.dialog << " control " << id;
        }
    }
}

}  // namespace
