// The fixture of the editing scenarios: module windows whose lists are built
// from cheap synthetic clips (colour mattes, named as asked), plus the small
// readers the scenarios assert with (names of a list, the journal's messages).
#pragma once

#include "support/module_fixture.h"

#include "model/item_texts.h"
#include "view/selection.h"

#include <kelvarin/host.h>

#include <cstdio>
#include <initializer_list>

#include <string>
#include <vector>

class EditTest : public ModuleTest {
protected:
    // A clip named name, holding one reference that the caller hands on (to a record, or gives up).
    ClipId NamedClip(const std::string& name) { return SyntheticClip(name, ++identity_); }
    // Appends a clip record that owns a new clip of that name.
    ClipId AppendNamed(Handle list, const std::string& name) {
        ClipId clip = NamedClip(name);
        ListItem item{};
        item.clipId = clip;
        item.recordFlags = kRecordFlagFull;
        item.comments = HostNewHandle(0);
        EXPECT_EQ(HostInsertRecord(kAppendIndex, list, kListItemSize, &item), kErrNone);
        return clip;
    }
    // Appends n clips named prefix000, prefix001, ...
    void AppendMany(Handle list, int n, const std::string& prefix = "c") {
        for (int i = 0; i < n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%03d", prefix.c_str(), i);
            AppendNamed(list, name);
        }
    }

    static std::string NameOf(const ListItem& item) {
        char name[kNameBufferSize];
        uint8_t flag = 0;
        GetItemName(&item, name, &flag);
        return IsFolder(item) ? "[" + std::string(name) + "]" : std::string(name);
    }
    static std::vector<std::string> Names(Handle list) {
        std::vector<std::string> out;
        for (int16_t i = 0; i < RecordCount(list); ++i) {
            ListItem item{};
            ReadRecord(list, i, &item);
            out.push_back(NameOf(item));
        }
        return out;
    }
    static ListItem Record(Handle list, int16_t index) {
        ListItem item{};
        EXPECT_TRUE(ReadRecord(list, index, &item)) << "no record " << index;
        return item;
    }
    static std::string CommentOf(const ListItem& item, int16_t n = 0) {
        Handle text = GetCommentText(item.comments, n);
        std::string out;
        if (HostGetHandleSize(text) > 0) {
            out.assign(static_cast<const char*>(HostHandlePtr(text)), static_cast<size_t>(HostGetHandleSize(text)));
        }
        HostDisposeHandle(text);
        return out;
    }
    static std::string IndString(int16_t list, int16_t index) {
        char text[256];
        HostGetIndString(text, list, index);
        return text;
    }
    // The selected rows of the window's list box.
    std::vector<int> SelectedRows(HWND window) {
        std::vector<int> rows;
        int count = static_cast<int>(SendMessage(ListBox(window), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            if (SendMessage(ListBox(window), LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) rows.push_back(i);
        }
        return rows;
    }
    int RowCount(HWND window) { return static_cast<int>(SendMessage(ListBox(window), LB_GETCOUNT, 0, 0)); }
    // Selects rows as Ctrl+clicks would, and copies the selection into the records.
    void SelectRows(HWND window, std::initializer_list<int> rows) {
        SendMessage(ListBox(window), LB_SETSEL, FALSE, -1);
        for (int row : rows) SendMessage(ListBox(window), LB_SETSEL, TRUE, row);
        ReadRowSelection(window, Instance(window)->items);
    }
    // Journalled handler messages of one handler and code.
    static size_t Sent(TypeCode handler, int32_t code) { return kv::JournalMessages(handler, code).size(); }
    // Alerts of a string list and index in the journal.
    static int Alerts(int16_t list, int16_t index) {
        int n = 0;
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::Alert && e.code == list && e.p[0] == index) ++n;
        }
        return n;
    }
    // Answers the next alert (1 OK, 2 Cancel).
    static void AnswerAlert(int answer, bool withCancel = true) {
        w16::ScriptDialog(kv::kAlertDialog + (withCancel ? 1 : 0), {w16::PressAction(answer == 1 ? IDOK : IDCANCEL)});
    }

    // A new project window (its construction window comes with it).
    HWND OpenProject() {
        kv::SetHandlerAnswer(kTypeHIDE, kMsgRunNewProject, 1);
        HWND window = 0;
        EXPECT_EQ(kv::OpenModuleWindow(kTypePROJ, nullptr, &window), 0);
        return window;
    }
    // The host's menu bar as the active window leaves it after message 12.
    struct CommandState {
        bool enabled;
        bool checked;
    };
    CommandState StateOf(UINT id) {
        UINT state = GetMenuState(GetMenu(HostGetFrameWindow()), id, MF_BYCOMMAND);
        EXPECT_NE(state, 0xFFFFu) << "no command " << id;
        return {!(state & (MF_GRAYED | MF_DISABLED)), (state & MF_CHECKED) != 0};
    }
    // The commands the module's window enables (without what the host adds).
    std::vector<UINT> EnabledAmong(HWND window, const std::vector<UINT>& ids) {
        HostSelectWindow(window);
        kv::UpdateMenuState(kv::MenuState::WindowOnly);
        std::vector<UINT> enabled;
        for (UINT id : ids) {
            if (StateOf(id).enabled) enabled.push_back(id);
        }
        return enabled;
    }
    // Chooses a command for the window, as the menu does.
    int16_t Command(HWND window, uint16_t id) {
        HostSelectWindow(window);
        return kv::RunMenuCommand(id);
    }

    int32_t identity_ = 5000;
};
