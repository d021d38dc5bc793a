/*
 * Turns the text of an .x file into trees of XNode, guided by templates that come from the same
 * kind of text. ReadHeader has to succeed first; after that, calls to Next work through the top
 * level, where a template goes into the shared XTemplateSet and a data object is returned.
 * ReadDataObject packs the values in the order of the template's members and then recurses into
 * the children. The readers share one cursor, p_, which moves forward only, and a failure at the
 * top level is stored in failed_ so that later calls repeat it.
 */
#include "platform/dxfile_parser.h"

#include <charconv>
#include <cstring>

namespace dxfile {

namespace {

// Deeper nesting than this is refused instead of growing the stack without limit.
constexpr int kMaxDepth = 64;

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Names of data objects are looser than identifiers: "Bone-01.L" passes here although IsIdentChar
// refuses '-' and '.'.
bool IsNameChar(char c) {
    return !IsSpace(c) && c != '{' && c != '}' && c != '[' && c != ']' && c != '<' && c != '>' &&
           c != ';' && c != ',' && c != '"' && c != '#' && c != '\0';
}

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

struct PrimName {
    const char* name;
    XPrim prim;
};

constexpr PrimName kPrims[] = {
    {"WORD", XPrim::Word},   {"DWORD", XPrim::Dword}, {"SWORD", XPrim::Sword},    {"SDWORD", XPrim::Sdword},
    {"FLOAT", XPrim::Float}, {"DOUBLE", XPrim::Double}, {"CHAR", XPrim::Char},   {"UCHAR", XPrim::Uchar},
    {"BYTE", XPrim::Byte},   {"STRING", XPrim::String}, {"CSTRING", XPrim::String},
};

// The width of T decides the packed layout, so callers cast to the exact member type first. Bytes
// are copied as they lie in memory, without padding for alignment.
template <typename T>
void Append(XNode& node, T value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    node.data.insert(node.data.end(), bytes, bytes + sizeof(T));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Looks through nested templates: a template whose members are all empty templates has no data.
// The recursion ends because a member can only name a template declared before its own.
bool XTemplate::HasData() const {
    for (const XMember& m : members) {
        if (m.prim != XPrim::Template || m.tmpl->HasData()) return true;
    }
    return false;
}

std::shared_ptr<const XTemplate> XTemplateSet::Find(const std::string& name) const {
    for (const auto& t : templates_) {
        if (t->name == name) return t;
    }
    return nullptr;
}

namespace {

// The same packed data: member by member the same primitive or the same layout, the same array
// sizes. Member names do not change the data.
bool SameLayout(const XTemplate& a, const XTemplate& b) {
    if (a.members.size() != b.members.size()) return false;
    for (size_t i = 0; i < a.members.size(); ++i) {
        const XMember& x = a.members[i];
        const XMember& y = b.members[i];
        if (x.prim != y.prim || x.dims.size() != y.dims.size()) return false;
        if (x.prim == XPrim::Template && x.tmpl != y.tmpl && !SameLayout(*x.tmpl, *y.tmpl)) return false;
        for (size_t d = 0; d < x.dims.size(); ++d) {
            if (x.dims[d].fixed != y.dims[d].fixed || x.dims[d].member != y.dims[d].member) return false;
        }
    }
    return true;
}

}  // namespace

// Refuses a conflicting id before anything is changed. Otherwise the set holds one template per
// name.
bool XTemplateSet::Add(std::shared_ptr<XTemplate> t) {
    // Readers take an object's member types from its type id: an id stands for one layout.
    for (const auto& known : templates_) {
        if (t->guid != GUID_NULL && known->guid == t->guid && !SameLayout(*known, *t)) return false;
    }
    // An entry replaced here lives on for the nodes and templates that already use it, since they
    // share its ownership.
    for (auto& known : templates_) {
        if (known->name != t->name) continue;
        // Files repeat the standard declarations under their own ids: the same layout keeps the
        // known template and its id; another layout is a template of its own, under the file's id.
        if (!SameLayout(*known, *t)) known = std::move(t);
        return true;
    }
    templates_.push_back(std::move(t));
    return true;
}

XTextReader::XTextReader(const char* data, size_t size, XTemplateSet& templates)
    : p_(data), end_(data + size), templates_(templates) {}

HRESULT XTextReader::ReadHeader() {
    // "xof " + version + format + float size, four characters each.
    if (end_ - p_ < 16 || std::memcmp(p_, "xof ", 4) != 0) return failed_ = DXFILEERR_BADFILETYPE;
    if (std::memcmp(p_ + 4, "0302", 4) != 0 && std::memcmp(p_ + 4, "0303", 4) != 0)
        return failed_ = DXFILEERR_BADFILEVERSION;
    if (std::memcmp(p_ + 8, "txt ", 4) != 0) return failed_ = DXFILEERR_BADFILETYPE;
    // Both sizes are accepted and then forgotten: in text form numbers are digits, and the
    // member's type alone decides how many bytes are stored.
    if (std::memcmp(p_ + 12, "0032", 4) != 0 && std::memcmp(p_ + 12, "0064", 4) != 0)
        return failed_ = DXFILEERR_BADFILEFLOATSIZE;
    p_ += 16;
    return S_OK;
}

// Returns true with p_ on a character that is neither space nor comment, false at the end of the
// text. Callers rely on this to read *p_ right after a true result without a bounds check.
bool XTextReader::SkipSpace() {
    while (p_ < end_) {
        if (IsSpace(*p_)) {
            ++p_;
        } else if (*p_ == '#' || (*p_ == '/' && end_ - p_ >= 2 && p_[1] == '/')) {
            while (p_ < end_ && *p_ != '\n') ++p_;
        } else {
            return true;
        }
    }
    return false;
}

// Leaves p_ at the unmatched character on failure, so optional tokens can be tried one after the
// other.
bool XTextReader::Accept(char c) {
    if (!SkipSpace() || *p_ != c) return false;
    ++p_;
    return true;
}

// Treats ',' and ';' as filler, in any number and mix, so "1;2;;3," is read as three values.
void XTextReader::SkipSeparators() {
    while (SkipSpace() && (*p_ == ',' || *p_ == ';')) ++p_;
}

bool XTextReader::ReadIdent(std::string& out) {
    if (!SkipSpace() || !IsIdentStart(*p_)) return false;
    const char* start = p_;
    while (p_ < end_ && IsIdentChar(*p_)) ++p_;
    out.assign(start, p_);
    return true;
}

bool XTextReader::ReadName(std::string& out) {
    if (!SkipSpace() || !IsNameChar(*p_)) return false;
    const char* start = p_;
    while (p_ < end_ && IsNameChar(*p_) && !(*p_ == '/' && end_ - p_ >= 2 && p_[1] == '/')) ++p_;
    out.assign(start, p_);
    return true;
}

// Each pair of digits becomes one byte, in text order: 8, 4, 4, 4 and 12 digits fill the 16 bytes.
// No space is allowed between the digits or around the dashes.
bool XTextReader::ReadGuid(GUID& out) {
    // <XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX>
    if (!Accept('<')) return false;
    SkipSpace();
    static const int kGroups[] = {8, 4, 4, 4, 12};
    BYTE bytes[16];
    int n = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (p_ >= end_ || *p_ != '-') return false;
            ++p_;
        }
        for (int i = 0; i < kGroups[g]; i += 2) {
            if (end_ - p_ < 2) return false;
            int hi = HexValue(p_[0]), lo = HexValue(p_[1]);
            if (hi < 0 || lo < 0) return false;
            bytes[n++] = static_cast<BYTE>(hi * 16 + lo);
            p_ += 2;
        }
    }
    if (!Accept('>')) return false;
    // The first three fields are numbers written with the highest digits first, so they are
    // assembled by shifts: "0000000A" gives the bytes 0, 0, 0, 10 and Data1 becomes 10. The last
    // eight bytes keep their order.
    out.Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    out.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    out.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    std::memcpy(out.Data4, bytes + 8, 8);
    return true;
}

bool XTextReader::ReadInteger(long long& out) {
    if (!SkipSpace()) return false;
    const char* start = p_;
    if (*p_ == '+') ++start;
    auto result = std::from_chars(start, end_, out);
    if (result.ec != std::errc() || result.ptr == start) return false;
    // "3.0" where an integer belongs is an error, not 3 followed by junk.
    if (result.ptr < end_ && (*result.ptr == '.' || *result.ptr == 'e' || *result.ptr == 'E')) return false;
    p_ = result.ptr;
    return true;
}

// The whole run of number characters must be used up: "1.5" passes, while "1.5.2" fails instead of
// giving 1.5 and leaving the rest for the next member.
bool XTextReader::ReadFloat(double& out) {
    if (!SkipSpace()) return false;
    const char* start = p_;
    if (*p_ == '+') ++start;
    const char* stop = start;
    while (stop < end_ && IsNumberChar(*stop)) ++stop;
    auto result = std::from_chars(start, stop, out);
    if (result.ec != std::errc() || result.ptr != stop) return false;
    p_ = stop;
    return true;
}

// Text between quotes is taken as is: there are no escapes, and '#' or // inside is no comment.
bool XTextReader::ReadString(std::string& out) {
    if (!Accept('"')) return false;
    const char* start = p_;
    while (p_ < end_ && *p_ != '"') ++p_;
    if (p_ >= end_) return false;
    out.assign(start, p_);
    ++p_;
    return true;
}

HRESULT XTextReader::Next(std::shared_ptr<const XNode>& out) {
    out.reset();
    if (failed_ != S_OK) return failed_;
    for (;;) {
        SkipSeparators();
        // Running out of text isn't stored in failed_, so calling again at the end gives the same
        // code without an error state.
        if (p_ >= end_) return DXFILEERR_NOMOREOBJECTS;
        std::string word;
        if (!ReadIdent(word)) return failed_ = DXFILEERR_PARSEERROR;
        // A template declaration leaves out empty, so the loop goes on to the next item; a data
        // object ends it.
        HRESULT hr = word == "template" ? ReadTemplate() : ReadDataObject(word, 0, out);
        if (hr < 0) {
            out.reset();
            return failed_ = hr;
        }
        if (out) return S_OK;
    }
}

HRESULT XTextReader::ReadTemplate() {
    auto t = std::make_shared<XTemplate>();
    if (!ReadIdent(t->name) || !Accept('{') || !ReadGuid(t->guid)) return DXFILEERR_PARSEERROR;
    for (;;) {
        if (!SkipSpace()) return DXFILEERR_PARSEERROR;
        if (*p_ == '}') {
            ++p_;
            break;
        }
        if (*p_ == '[') {
            // Restrictions ("[...]" or a list of allowed child types) are read but not enforced:
            // any data object may carry children.
            while (p_ < end_ && *p_ != ']') ++p_;
            if (p_ >= end_) return DXFILEERR_PARSEERROR;
            ++p_;
            continue;
        }
        HRESULT hr = ReadMember(*t);
        if (hr < 0) return hr;
    }
    // Added only after the closing brace, so a member can't name the template being declared, and
    // no template contains itself.
    return templates_.Add(std::move(t)) ? S_OK : DXFILEERR_BADFILE;
}

HRESULT XTextReader::ReadMember(XTemplate& t) {
    XMember m;
    std::string type;
    if (!ReadIdent(type)) return DXFILEERR_PARSEERROR;
    bool isArray = type == "array";
    if (isArray && !ReadIdent(type)) return DXFILEERR_PARSEERROR;
    m.prim = XPrim::Template;
    for (const PrimName& pn : kPrims) {
        if (type == pn.name) m.prim = pn.prim;
    }
    if (m.prim == XPrim::Template) {
        m.tmpl = templates_.Find(type);
        if (!m.tmpl) return DXFILEERR_NOTEMPLATE;
    }
    ReadIdent(m.name);  // a member's name is optional
    while (isArray && Accept('[')) {
        XArrayDim dim;
        long long fixed = 0;
        std::string sizeName;
        if (ReadIdent(sizeName)) {
            // A size name must belong to an earlier member that is a single integer, since its
            // value has to be read before the array. For DWORD n followed by array FLOAT v[n],
            // dim.member is 0. If a name occurs twice, the later one counts.
            for (size_t i = 0; i < t.members.size(); ++i) {
                const XMember& earlier = t.members[i];
                bool integral = earlier.dims.empty() && earlier.prim != XPrim::Template &&
                                earlier.prim != XPrim::Float && earlier.prim != XPrim::Double &&
                                earlier.prim != XPrim::String;
                if (earlier.name == sizeName && integral) dim.member = static_cast<int>(i);
            }
            if (dim.member < 0) return DXFILEERR_BADARRAYSIZE;
        } else if (ReadInteger(fixed) && fixed >= 0 && fixed <= 0xFFFFFFFFll) {
            dim.fixed = static_cast<DWORD>(fixed);
        } else {
            return DXFILEERR_BADARRAYSIZE;
        }
        if (!Accept(']')) return DXFILEERR_PARSEERROR;
        m.dims.push_back(dim);
    }
    if (isArray && m.dims.empty()) return DXFILEERR_BADARRAYSIZE;
    // An array of elements without data would read nothing per element: refuse it.
    if (isArray && m.prim == XPrim::Template && !m.tmpl->HasData()) return DXFILEERR_BADARRAYSIZE;
    if (!Accept(';')) return DXFILEERR_PARSEERROR;
    t.members.push_back(std::move(m));
    return S_OK;
}

HRESULT XTextReader::ReadDataObject(const std::string& type, int depth, std::shared_ptr<const XNode>& out) {
    // The depth counts nested children here and nested template members in ReadValue, which starts
    // from the object's own depth.
    if (depth >= kMaxDepth) return DXFILEERR_BADFILE;
    auto node = std::make_shared<XNode>();
    node->tmpl = templates_.Find(type);
    if (!node->tmpl) return DXFILEERR_NOTEMPLATE;
    if (SkipSpace() && *p_ != '{' && !ReadName(node->name)) return DXFILEERR_PARSEERROR;
    if (!Accept('{')) return DXFILEERR_PARSEERROR;
    if (SkipSpace() && *p_ == '<' && !ReadGuid(node->id)) return DXFILEERR_PARSEERROR;
    // Values come before children: the template tells how many values to read, and what follows up
    // to the closing brace is children.
    HRESULT hr = ReadValue(*node->tmpl, *node, true, depth);
    if (hr < 0) return hr;
    hr = ReadChildren(*node, depth);
    if (hr < 0) return hr;
    // Registered only once complete, so a reference can never name its own ancestor.
    if (!node->name.empty() || node->id != GUID_NULL) named_.push_back(node);
    out = std::move(node);
    return S_OK;
}

HRESULT XTextReader::ReadValue(const XTemplate& t, XNode& node, bool topLevel, int depth) {
    if (depth >= kMaxDepth) return DXFILEERR_BADFILE;
    // Holds the integer read for each member of this template level, so array sizes can refer to
    // it. Nested templates have their own list.
    std::vector<long long> values(t.members.size(), 0);
    for (size_t i = 0; i < t.members.size(); ++i) {
        const XMember& m = t.members[i];
        size_t start = node.data.size();
        unsigned long long count = 1;
        for (const XArrayDim& dim : m.dims) {
            long long n = dim.member >= 0 ? values[dim.member] : dim.fixed;
            // Every element takes at least one character of text: larger counts cannot be real.
            if (n < 0 || static_cast<unsigned long long>(n) > static_cast<size_t>(end_ - p_))
                return DXFILEERR_BADARRAYSIZE;
            // Testing the product after each dimension bounds it before the next factor comes in.
            // With 100 characters left, sizes 20 and 10 give 200 and are refused, though each
            // alone would pass.
            count *= static_cast<unsigned long long>(n);
            if (count > static_cast<size_t>(end_ - p_)) return DXFILEERR_BADARRAYSIZE;
        }
        for (unsigned long long e = 0; e < count; ++e) {
            HRESULT hr = m.prim == XPrim::Template ? ReadValue(*m.tmpl, node, false, depth + 1)
                                                   : ReadPrimitive(m.prim, node, values[i]);
            if (hr < 0) return hr;
        }
        // One span per member, even for empty ones, keeps memberSpans parallel to the template's
        // members. Nested members are covered by the span of the one that contains them.
        if (topLevel) node.memberSpans.emplace_back(start, node.data.size() - start);
    }
    return S_OK;
}

HRESULT XTextReader::ReadPrimitive(XPrim prim, XNode& node, long long& intValue) {
    SkipSeparators();
    if (p_ >= end_) return DXFILEERR_NOMOREDATA;
    long long i = 0;
    double f = 0;
    switch (prim) {
    case XPrim::Float:
        if (!ReadFloat(f)) return DXFILEERR_PARSEERROR;
        Append(node, static_cast<float>(f));
        return S_OK;
    case XPrim::Double:
        if (!ReadFloat(f)) return DXFILEERR_PARSEERROR;
        Append(node, f);
        return S_OK;
    case XPrim::String: {
        std::string s;
        if (!ReadString(s)) return DXFILEERR_PARSEERROR;
        // The packed data stores the address of this heap block, so the node must own it. Moving
        // the unique_ptr doesn't move the characters, and the stored pointer stays valid.
        auto text = std::make_unique<char[]>(s.size() + 1);
        std::memcpy(text.get(), s.c_str(), s.size() + 1);
        Append(node, static_cast<const char*>(text.get()));
        node.strings.push_back(std::move(text));
        return S_OK;
    }
    default:
        break;
    }
    if (!ReadInteger(i)) return DXFILEERR_PARSEERROR;
    // ReadValue passes the member's slot in its value list here; an array overwrites its slot with
    // every element, which doesn't matter because only single integers can serve as sizes.
    intValue = i;
    switch (prim) {
    case XPrim::Word:
        // Out of range is an error rather than a wrap: 65535 fits, 65536 and -1 don't.
        if (i < 0 || i > 0xFFFF) return DXFILEERR_BADVALUE;
        Append(node, static_cast<WORD>(i));
        break;
    case XPrim::Dword:
        if (i < 0 || i > 0xFFFFFFFFll) return DXFILEERR_BADVALUE;
        Append(node, static_cast<DWORD>(i));
        break;
    case XPrim::Sword:
        if (i < -32768 || i > 32767) return DXFILEERR_BADVALUE;
        Append(node, static_cast<int16_t>(i));
        break;
    case XPrim::Sdword:
        if (i < INT32_MIN || i > INT32_MAX) return DXFILEERR_BADVALUE;
        Append(node, static_cast<int32_t>(i));
        break;
    case XPrim::Char:
        if (i < -128 || i > 127) return DXFILEERR_BADVALUE;
        Append(node, static_cast<int8_t>(i));
        break;
    default:  // UCHAR, BYTE
        if (i < 0 || i > 255) return DXFILEERR_BADVALUE;
        Append(node, static_cast<BYTE>(i));
        break;
    }
    return S_OK;
}

// Runs after the opening brace and the values are consumed, and takes the closing brace itself, so
// an object without children ends here too.
HRESULT XTextReader::ReadChildren(XNode& node, int depth) {
    for (;;) {
        SkipSeparators();
        if (p_ >= end_) return DXFILEERR_NOMOREDATA;
        if (*p_ == '}') {
            ++p_;
            return S_OK;
        }
        XChild child;
        if (*p_ == '{') {
            ++p_;
            HRESULT hr = ReadReference(child);
            if (hr < 0) return hr;
        } else {
            std::string type;
            if (!ReadIdent(type)) return DXFILEERR_PARSEERROR;
            HRESULT hr = ReadDataObject(type, depth + 1, child.data);
            if (hr < 0) return hr;
        }
        node.children.push_back(std::move(child));
    }
}

HRESULT XTextReader::ReadReference(XChild& child) {
    // "{ Name }", "{ <guid> }" or "{ Name <guid> }"
    child.isReference = true;
    bool hasId = false;
    if (SkipSpace() && *p_ != '<' && !ReadName(child.refName)) return DXFILEERR_PARSEERROR;
    if (SkipSpace() && *p_ == '<') {
        if (!ReadGuid(child.refId)) return DXFILEERR_PARSEERROR;
        hasId = true;
    }
    if (!Accept('}')) return DXFILEERR_PARSEERROR;
    if (child.refName.empty() && !hasId) return DXFILEERR_BADDATAREFERENCE;
    // An unknown target is not a syntax error; Resolve reports it.
    child.data = FindNamed(child.refName, hasId ? &child.refId : nullptr);
    return S_OK;
}

// Searches from the newest object back, so the latest of several with the same name is found. Name
// and id each restrict the search only when given; with both, both must match.
std::shared_ptr<const XNode> XTextReader::FindNamed(const std::string& name, const GUID* id) const {
    for (auto it = named_.rbegin(); it != named_.rend(); ++it) {
        if (!name.empty() && (*it)->name != name) continue;
        if (id && (*it)->id != *id) continue;
        return *it;
    }
    return nullptr;
}

}  // namespace dxfile
