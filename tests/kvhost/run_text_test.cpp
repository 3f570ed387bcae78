// Names in every script, end to end: imported from UTF-8 file names, shown,
// found case-blind, sorted, saved, opened, listed, printed and exported,
// each step checked on what kvhost writes.
#include "kvhost_run.h"

#include <filesystem>
#include <fstream>

namespace {

struct Name {
    const char* what;
    std::string file;   // the media file's name without its extension
    std::string shown;  // the clip's name: at most 31 bytes, cut between characters
};

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// In name order: case-blind, accents after letters, then Greek, Cyrillic, CJK, emoji.
const std::vector<Name>& Table() {
    static const std::vector<Name> names = {
        {"Latin-1 accents", "caf\xC3\xA9 cr\xC3\xA8me", "caf\xC3\xA9 cr\xC3\xA8me"},
        {"33 bytes, cut before the ideograph", Repeat("\xC3\xA9", 15) + "\xE6\x97\xA5", Repeat("\xC3\xA9", 15)},
        {"exactly 31 bytes, ending in a 3-byte character", Repeat("\xC3\xA9", 14) + "\xE6\x97\xA5",
         Repeat("\xC3\xA9", 14) + "\xE6\x97\xA5"},
        {"ASCII", "plain take", "plain take"},
        {"Greek", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xCE\xBB\xCE\xAE\xCF\x88\xCE\xB7",
         "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xCE\xBB\xCE\xAE\xCF\x88\xCE\xB7"},
        {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80",
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80"},
        {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"CJK and kana", "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC",
         "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x82\xBF\xE3\x83\xAF\xE3\x83\xBC"},
        {"emoji", "\xF0\x9F\x8E\xAC scene", "\xF0\x9F\x8E\xAC scene"},
    };
    return names;
}

class KvhostRunText : public DemoSessionTest {
protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        media_ = dir_.file("M\xC3\xA9" "dia");
        std::filesystem::create_directory(media_);
        for (const Name& n : Table())
            std::filesystem::copy_file(dir_.file("media/ambience.wav"), media_ + "/" + n.file + ".wav");
    }

    // The names of a listing's clip lines at a depth (0: the window's own list), in order.
    static std::vector<std::string> ClipNames(const std::vector<std::string>& lines, const std::string& depth) {
        std::vector<std::string> names;
        for (const std::string& line : lines) {
            std::vector<std::string> fields;
            std::istringstream in(line);
            for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
            if (fields.size() > 2 && fields[0] == depth && fields[1] == "clip") names.push_back(fields[2]);
        }
        return names;
    }

    // The listing lines between two "#view" headers: the n-th window listed.
    static std::vector<std::string> Listed(const std::string& out, int n) {
        std::vector<std::string> part;
        int seen = -1;
        for (const std::string& line : Lines(out)) {
            if (line.rfind("#view", 0) == 0) {
                ++seen;
                continue;
            }
            if (seen == n) part.push_back(line);
        }
        return part;
    }

    std::string media_;
};

TEST_F(KvhostRunText, EveryNameGoesThroughImportShowFindSortSaveOpenListPrintAndExport) {
    std::string import = "import";
    for (const Name& n : Table()) import += " \"" + media_ + "/" + n.file + ".wav\"";
    std::vector<std::string> shown;
    for (const Name& n : Table()) shown.push_back(n.shown);

    KvhostResult r = Run("new\n" + import + "\n" +
                         "import-dir \"" + media_ + "\"\n"
                         "list\n"
                         "png names.png\n"
                         "save names.lib\n"
                         "open names.lib\n"
                         "list\n"
                         "print names.pdf\n"
                         "export names.txt\n"
                         // Find is case-blind beyond ASCII: each finds one name, Clear takes it out.
                         "find CAF\xC3\x89 names all\ncommand 512\n"
                         "find \xCE\xA9\xCE\x9C\xCE\x88\xCE\x93\xCE\x91 names all\ncommand 512\n"
                         "find \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 names all\ncommand 512\n"
                         "list\n");
    ASSERT_EQ(r.status, 0) << r.err;

    // Import and sort: the clips in name order, then the folder named as the directory, same names inside.
    const std::vector<std::string> imported = Listed(r.out, 0);
    EXPECT_EQ(ClipNames(imported, "0"), shown);
    EXPECT_EQ(ClipNames(imported, "1"), shown);
    EXPECT_NE(std::find(imported.begin(), imported.end(), "0\tfolder\tM\xC3\xA9" "dia\t0\t\t\t\t"), imported.end())
        << "the folder keeps the directory's name and case";
    for (const Name& n : Table()) {
        const std::string path = "\t" + media_ + "/" + n.file + ".wav\t";
        EXPECT_NE(r.out.find(path), std::string::npos) << n.what << ": the file name stays whole";
    }

    // Show: the window's picture was drawn.
    const Picture picture = InspectPng(dir_.file("names.png"));
    EXPECT_GT(picture.width, 0u);

    // Save and open: the library read back lists the same names, byte for byte.
    EXPECT_EQ(ClipNames(Listed(r.out, 1), "0"), shown);
    EXPECT_EQ(ClipNames(Listed(r.out, 1), "1"), shown);
    KvhostResult listed = RunKvhost({"list", dir_.file("names.lib")});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(ClipNames(Lines(listed.out), "0"), shown) << "kvhost list prints UTF-8";
    EXPECT_EQ(ClipNames(Lines(listed.out), "1"), shown);

    // Print and export.
    EXPECT_NE(r.out.find("wrote 1 page to names.pdf"), std::string::npos) << r.out;
    EXPECT_EQ(FileText(dir_.file("names.pdf")).rfind("%PDF", 0), 0u);
    const std::string exported = FileText(dir_.file("names.txt"));
    for (const Name& n : Table()) EXPECT_NE(exported.find("\t" + n.shown + "\t"), std::string::npos) << n.what;

    // Find: CAFÉ, ΩΜΈΓΑ and ПРИВЕТ (in small letters) each took out their clip from the top list.
    std::vector<std::string> left;
    for (const Name& n : Table()) {
        const std::string what = n.what;
        if (what != "Latin-1 accents" && what != "Greek" && what != "Cyrillic") left.push_back(n.shown);
    }
    EXPECT_EQ(ClipNames(Listed(r.out, 2), "0"), left);
    EXPECT_EQ(ClipNames(Listed(r.out, 2), "1"), shown) << "the folder's clips stay";
}

}  // namespace
