// The construction's sequence as an MLT XML document, for editors built on
// MLT and for melt. Times are frames at the project's frame rate, out points
// included (MLT's way). One producer per media file, as long as its media
// (a still: as long as its longest use); two playlists in a tractor: the
// picture track (its sound hidden) holds the uses that take the picture, the
// sound track (its video hidden) the uses that take the sound, each with
// blanks where the other kind of use stands, so that a picture-only use
// stays silent and a sound-only use shows nothing; a mix transition sums the
// sound.
//
// The document is built with libxml2's text writer (names and paths
// escaped as XML needs) into memory, then written through the host's
// whole-file save, which replaces the file atomically.
#include "handlers/comp_state.h"
#include "handlers/handlers.h"

#include "core/file_refs.h"

#include <libxml/xmlwriter.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kv {
namespace {

struct Producer {
    std::string id;
    std::string path;
    int32_t length = 0;  // frames
};

int32_t Frames(int32_t ticks, int16_t rate) { return static_cast<int32_t>(static_cast<int64_t>(ticks) * rate / kTicksPerSecond); }

class Writer {
public:
    Writer() : buffer_(xmlBufferCreate()), writer_(buffer_ ? xmlNewTextWriterMemory(buffer_, 0) : nullptr) {}
    ~Writer() {
        if (writer_) xmlFreeTextWriter(writer_);
        if (buffer_) xmlBufferFree(buffer_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool Ok() const { return writer_ && ok_; }
    void Start(const char* element) { Check(xmlTextWriterStartElement(writer_, Name(element))); }
    void End() { Check(xmlTextWriterEndElement(writer_)); }
    void Attribute(const char* name, const std::string& value) {
        Check(xmlTextWriterWriteAttribute(writer_, Name(name), Name(value.c_str())));
    }
    void Attribute(const char* name, int64_t value) { Attribute(name, std::to_string(value)); }
    void Property(const char* name, const std::string& value) {
        Start("property");
        Attribute("name", name);
        Check(xmlTextWriterWriteString(writer_, Name(value.c_str())));
        End();
    }
    void Begin() {
        Check(xmlTextWriterSetIndent(writer_, 1));
        Check(xmlTextWriterStartDocument(writer_, nullptr, "utf-8", nullptr));
    }
    std::string Finish() {
        Check(xmlTextWriterEndDocument(writer_));
        xmlTextWriterFlush(writer_);
        return Ok() ? std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)), static_cast<size_t>(xmlBufferLength(buffer_)))
                    : std::string();
    }

private:
    static const xmlChar* Name(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
    void Check(int result) {
        if (result < 0) ok_ = false;
    }
    xmlBufferPtr buffer_;
    xmlTextWriterPtr writer_;
    bool ok_ = true;
};

void Blank(Writer& w, int32_t frames) {
    if (frames <= 0) return;
    w.Start("blank");
    w.Attribute("length", frames);
    w.End();
}

}  // namespace

std::string SequenceAsMlt(std::string* error) {
    const Sequence& s = Comp().sequence;
    const int16_t rate = ConstructionRate();
    if (s.uses.empty()) {
        *error = "the sequence is empty";
        return "";
    }
    std::map<std::string, Producer> producers;
    std::vector<std::string> order;
    std::vector<const Producer*> useProducer;
    for (const ClipUse& use : s.uses) {
        std::string path = FilePath(HostGetClipFile(use.clip));
        if (path.empty()) {
            *error = "a clip of the sequence has no media file";
            return "";
        }
        auto [it, added] = producers.try_emplace(path);
        if (added) {
            it->second.id = "producer" + std::to_string(order.size());
            it->second.path = path;
            it->second.length = Frames(HostGetClipLength(use.clip, kTicksPerSecond), rate);
            order.push_back(path);
        }
        it->second.length = std::max(it->second.length, Frames(use.out, rate));
        useProducer.push_back(&it->second);
    }
    int32_t total = 0;
    for (const ClipUse& use : s.uses) total += Frames(use.out, rate) - Frames(use.in, rate);

    Writer w;
    w.Begin();
    w.Start("mlt");
    w.Attribute("LC_NUMERIC", "C");
    w.Attribute("producer", "tractor0");
    w.Start("profile");
    w.Attribute("description", std::to_string(rate) + " fps");
    w.Attribute("width", 640);
    w.Attribute("height", 480);
    w.Attribute("progressive", 1);
    w.Attribute("sample_aspect_num", 1);
    w.Attribute("sample_aspect_den", 1);
    w.Attribute("display_aspect_num", 4);
    w.Attribute("display_aspect_den", 3);
    w.Attribute("frame_rate_num", rate);
    w.Attribute("frame_rate_den", 1);
    w.End();
    for (const std::string& path : order) {
        const Producer& p = producers[path];
        w.Start("producer");
        w.Attribute("id", p.id);
        w.Attribute("in", 0);
        w.Attribute("out", std::max(p.length - 1, 0));
        w.Property("length", std::to_string(std::max(p.length, 1)));
        w.Property("resource", p.path);
        w.End();
    }
    for (int track = 0; track < 2; ++track) {
        const bool sound = track == 1;
        w.Start("playlist");
        w.Attribute("id", "playlist" + std::to_string(track));
        int32_t gap = 0;
        for (size_t i = 0; i < s.uses.size(); ++i) {
            const ClipUse& use = s.uses[i];
            const int32_t in = Frames(use.in, rate), out = Frames(use.out, rate);
            const bool here = (use.kinds & (sound ? kUseSound : kUsePicture)) != 0;
            if (!here) {
                gap += out - in;
                continue;
            }
            Blank(w, gap);
            gap = 0;
            w.Start("entry");
            w.Attribute("producer", useProducer[i]->id);
            w.Attribute("in", in);
            w.Attribute("out", out - 1);
            w.End();
        }
        w.End();
    }
    w.Start("tractor");
    w.Attribute("id", "tractor0");
    w.Attribute("in", 0);
    w.Attribute("out", total - 1);
    w.Start("track");
    w.Attribute("producer", "playlist0");
    w.Attribute("hide", "audio");
    w.End();
    w.Start("track");
    w.Attribute("producer", "playlist1");
    w.Attribute("hide", "video");
    w.End();
    w.Start("transition");
    w.Attribute("id", "transition0");
    w.Property("a_track", "0");
    w.Property("b_track", "1");
    w.Property("mlt_service", "mix");
    w.Property("always_active", "1");
    w.Property("sum", "1");
    w.End();
    w.End();
    w.End();
    std::string text = w.Finish();
    if (text.empty()) *error = "the XML document could not be made";
    return text;
}

bool ExportConstructionMlt(const std::string& path, std::string* error) {
    std::string text = SequenceAsMlt(error);
    if (text.empty()) return false;
    HostErr err = HostWriteWholeFile(path.c_str(), text.data(), static_cast<int32_t>(text.size()));
    if (err != kErrNone) {
        *error = "the file " + path + " could not be written (error " + std::to_string(err) + ")";
        return false;
    }
    return true;
}

}  // namespace kv

namespace kv {

// File > Export Sequence as MLT XML: the path from the save dialog, then the export; an alert says why not.
void ExportSequenceAsked() {
    if (!ConstructionWindow()) return;
    char name[sizeof(FileSpec::path)] = "sequence.mlt";
    char prompt[256];
    HostGetIndString(prompt, kSavePromptStrings, kSavingMlt);
    TypeCode types[1] = {kTypePROJ};
    if (!HostFileDialog(1, types, name, prompt, kSaveDialog) || !name[0]) return;
    std::string error;
    if (!ExportConstructionMlt(name, &error))
        HostAlertWithText(0, 0, kSaveAlertStrings, kSaveFailed, kFileErrorStrings, kErrWrite, name);
}

}  // namespace kv
