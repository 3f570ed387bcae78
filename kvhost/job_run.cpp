// kvhost run [--media-dir DIR] SCRIPT: runs a session from a script, one
// step a line. Blank lines and text after '#' are ignored; words are split
// at blanks, and "double quotes" keep blanks (\" and \\ inside them; any
// other backslash stays, as in a file name). A
// step that fails stops the run with its line number on standard error and
// exit status 2; so does a dialog or alert that no `answer` step answered.
#include "jobs.h"
#include "run_steps.h"
#include "run_steps_project.h"
#include "session.h"

#include <kelvarin/host.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every group of steps; a new group adds its table here.
std::vector<StepTable> StepTables() { return {EditSteps(), InteractSteps(), DialogSteps(), ViewerSteps(), ProjectSteps()}; }

// A name found in two tables resolves to the earlier one in StepTables order. The vector of tables
// is rebuilt on each call, so the pointer returned is only good because it goes into the array
// behind table.steps; that array must outlive the call.
const RunStep* FindStep(const std::string& name) {
    for (const StepTable& table : StepTables()) {
        for (size_t i = 0; i < table.count; ++i) {
            if (name == table.steps[i].name) return &table.steps[i];
        }
    }
    return nullptr;
}

// Splits a line into words; false on an unterminated quote.
bool SplitWords(const std::string& line, std::vector<std::string>* words) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // '#' starts a comment only where a word would begin: in `a#b` it is part of the word, in
        // `a #b` it ends the line.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // The closing quote ends the word at once, so `"a b"c` gives two words, `a b` and
                // `c`. A quote in the middle of an unquoted word is an ordinary character.
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Only \" and \\ are escapes: any other backslash is a character of the word (a file name's).
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word += c;
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        // Pushed even when empty, so `""` passes an empty argument to a step.
        words->push_back(word);
    }
    return true;
}

// Counts over the whole journal; RunScript compares the total with an earlier one to notice a new
// entry.
size_t UnexpectedDialogs() {
    size_t n = 0;
    for (const kv::JournalEntry& e : kv::Journal()) n += e.kind == kv::JournalKind::UnexpectedDialog;
    return n;
}

// The first dialog or alert since journal entry `since` that no answer step
// answered, as the user saw it: the alert's text, or the dialog's title.
std::string Unanswered(size_t since) {
    const std::vector<kv::JournalEntry>& journal = kv::Journal();
    for (size_t i = since; i < journal.size(); ++i) {
        if (journal[i].kind != kv::JournalKind::UnexpectedDialog) continue;
        // An alert shows up as an UnexpectedDialog entry with an Alert entry after it. The search
        // stops at the next dialog entry of either kind, so that a later alert's text is not taken
        // for this one.
        for (size_t j = i + 1; j < journal.size(); ++j) {
            if (journal[j].kind == kv::JournalKind::Alert)
                return "the alert \"" + journal[j].text + "\" came, and no answer step answered it (answer alert 1|2)";
            if (journal[j].kind == kv::JournalKind::UnexpectedDialog || journal[j].kind == kv::JournalKind::Dialog) break;
        }
        std::string id = std::to_string(journal[i].code);
        return "the dialog \"" + journal[i].text + "\" (" + id +
               ") came, and no answer step answered it (answer dialog " + id + " ...)";
    }
    return "a dialog or alert came that no answer step answered";
}

void Usage() { std::fprintf(stderr, "usage: kvhost run [--media-dir DIR] SCRIPT\n"); }

// Runs the steps in order and stops at the first failure. StartSession must have succeeded before,
// and the caller ends the session whatever status comes back.
int RunScript(const std::string& scriptPath) {
    std::error_code ec;
    // On some systems a directory opens as a stream and merely fails to read, so it is told apart
    // before the open.
    if (std::filesystem::is_directory(scriptPath, ec)) {
        std::fprintf(stderr, "kvhost: the script %s is a directory\n", scriptPath.c_str());
        return 2;
    }
    std::ifstream in(scriptPath);
    if (!in) {
        std::fprintf(stderr, "kvhost: cannot read the script %s\n", scriptPath.c_str());
        return 2;
    }
    RunSession session;
    // Made absolute so that ScriptPath gives full paths even when the script was named by a
    // relative one.
    session.scriptDirectory = std::filesystem::absolute(scriptPath).parent_path().string();
    // The starting count, so that entries journaled before the first step are not blamed on it.
    size_t unexpected = UnexpectedDialogs();
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::vector<std::string> words;
        // Standard output is flushed first so that what the steps printed comes before the error
        // when both go to the same place. It returns the exit status, which lets callers write
        // `return fail(...)`.
        auto fail = [&](const std::string& message) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s:%d: %s\n", scriptPath.c_str(), lineNumber, message.c_str());
            return 2;
        };
        if (!SplitWords(line, &words)) return fail("a quote is not closed");
        if (words.empty()) continue;
        const RunStep* step = FindStep(words[0]);
        if (!step) return fail("unknown step '" + words[0] + "'");
        StepArgs args(words.begin() + 1, words.end());
        // Error and flag are cleared for each step; otherwise a step that fails without a message
        // would show an earlier one.
        session.error.clear();
        session.badArguments = false;
        const size_t journalBefore = kv::Journal().size();
        bool done = step->run(session, args);
        // Messages the step left in the queue are handled now, so a dialog they raise is counted
        // against this step and not the next. NoteWindows follows, to catch windows opened or
        // closed by them.
        w16::PumpMessages();
        NoteWindows(session);
        if (!done) {
            std::string message = words[0] + ": " + (session.error.empty() ? std::string("failed") : session.error);
            if (session.badArguments) message += std::string(" (usage: ") + step->name + " " + step->usage + ")";
            return fail(message);
        }
        size_t now = UnexpectedDialogs();
        // Checked after the step's own failure, whose message therefore wins when both happened.
        if (now != unexpected) return fail(words[0] + ": " + Unanswered(journalBefore));
        unexpected = now;
    }
    std::fflush(stdout);
    // The getline loop ends the same way at the end of the file and on a read error; only bad()
    // tells that steps may have been left out.
    if (in.bad()) {
        std::fprintf(stderr, "kvhost: the script %s could not be read to its end\n", scriptPath.c_str());
        return 2;
    }
    // An answer still pending means the script expected a dialog that did not come, which fails
    // the run although every step succeeded.
    for (int dialog : session.answeredDialogs) {
        if (w16::PendingDialogScripts(dialog) == 0) continue;
        std::fprintf(stderr, "%s: an answer was given for dialog %d, which never came\n", scriptPath.c_str(), dialog);
        return 2;
    }
    if (kv::PendingAlertAnswers() != 0) {
        std::fprintf(stderr, "%s: an answer was given for an alert that never came\n", scriptPath.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

// Works on a copy because TakeOption removes what it finds; what is left must be exactly the
// script's path.
int RunRunJob(const JobArgs& input) {
    JobArgs args = input;
    bool bad = false;
    std::string mediaDir;
    TakeOption(args, "--media-dir", &mediaDir, &bad);
    if (bad || args.size() != 1) {
        Usage();
        return 2;
    }
    SessionOptions options;
    options.mediaDirectory = mediaDir;
    if (!StartSession(options)) return 2;
    int status = RunScript(args[0]);
    EndSession();
    return status;
}

// ---------------------------------------------------------------------------
// Helpers of the step groups
// ---------------------------------------------------------------------------

bool Fail(RunSession& session, const std::string& message) {
    session.error = message;
    return false;
}

// Sets the flag that makes RunScript append the step's usage, then returns Fail's false.
bool BadArgs(RunSession& session, const std::string& message) {
    session.badArguments = true;
    return Fail(session, message);
}

// With the script in /a/b, `c.kv` becomes /a/b/c.kv. An empty path stays empty and does not turn
// into the directory.
std::string ScriptPath(const RunSession& session, const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    return (std::filesystem::path(session.scriptDirectory) / path).string();
}

// The window list is refreshed first, which also clears an active window that has been closed.
// *window is left alone on failure.
bool ActiveWindow(RunSession& session, HWND* window) {
    NoteWindows(session);
    if (!session.active || !IsWindow(session.active)) return Fail(session, "no window is active");
    *window = session.active;
    return true;
}

// Windows already known keep their places and new ones go to the end, oldest first: with A known
// and C, B, A open from front to back, the list becomes A, B, C.
void NoteWindows(RunSession& session) {
    std::vector<HWND> open = kv::ModuleWindows();
    std::vector<HWND> kept;
    for (HWND w : session.windows) {
        if (IsWindow(w) && std::find(open.begin(), open.end(), w) != open.end()) kept.push_back(w);
    }
    // ModuleWindows lists front to back: the newest window comes first.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (std::find(kept.begin(), kept.end(), *it) == kept.end()) kept.push_back(*it);
    }
    session.windows = kept;
    // No other window takes over: until a step activates one, ActiveWindow fails.
    if (session.active && !IsWindow(session.active)) session.active = 0;
}

void Activate(RunSession& session, HWND window) {
    HostSelectWindow(window);
    session.active = window;
    NoteWindows(session);
}

// The error_code form of status keeps a failed lookup from throwing. It follows symbolic links, so
// a link to a regular file passes.
std::string NotAFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    switch (status.type()) {
    case std::filesystem::file_type::regular: return "";
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none: return "there is no file " + path;
    case std::filesystem::file_type::directory: return path + " is a directory, not a file: name a file in it";
    default: return path + " is a device, a pipe or another special file, not a file";
    }
}

// Looks for the first save dialog since `since` that ended with something other than IDOK. When no
// save dialog ran at all the answer is true.
bool SaveDialogTook(RunSession& session, size_t since, const std::string& path) {
    const std::vector<kv::JournalEntry>& journal = kv::Journal();
    for (size_t i = since; i < journal.size(); ++i) {
        const kv::JournalEntry& e = journal[i];
        if (e.kind != kv::JournalKind::Dialog || e.code != kSaveDialog || e.p[0] == IDOK) continue;
        // The array also holds the terminating zero, so a path exactly as long as the array is
        // already too long.
        if (path.size() >= sizeof(FileSpec::path)) {
            return Fail(session, "the save dialog refused " + path + ": the path is " + std::to_string(path.size()) +
                                     " bytes long, and the host's file specifications hold at most " +
                                     std::to_string(sizeof(FileSpec::path) - 1) + "; nothing was written");
        }
        return Fail(session, "the save dialog refused " + path + "; nothing was written");
    }
    return true;
}

// strtol must stop at the very end of the text: `12x` fails at the x, while `-5` and leading
// blanks are accepted. *value is written only on success.
bool ParseNumber(const std::string& text, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end) return false;
    *value = v;
    return true;
}

HWND ListBoxOf(HWND window) { return GetDlgItem(window, kListBoxId); }

// The limit keeps a queue that never empties from hanging the run. The last call handles messages
// that the final input step caused.
void PumpInput() {
    constexpr int kPumpLimit = 10000;
    for (int i = 0; i < kPumpLimit && w16::PendingInput() != 0; ++i) w16::PumpMessages();
    w16::PumpMessages();
}

void PlayInput(const std::vector<w16::InputStep>& steps) {
    w16::QueueInput(steps);
    PumpInput();
}
