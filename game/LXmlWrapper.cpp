/*
 * Loads an XML file into a TinyXML document and looks values up from a cursor in it. Load and
 * LoadDocument read the file whole and leave the parsing to ParseText. Navigate moves the cursor,
 * and GetString and GetInt read the "value" attribute of a child of the element it stands on.
 * After a failed Navigate the cursor is null and lookups give null or 0 until a path from the root
 * succeeds.
 */
#include "game/LXmlWrapper.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// More than the longest step TinyXML takes past a byte (four) from anywhere in the text.
const size_t kPadding = 16;

}  // namespace

bool LXmlWrapper::Load(const std::string& path)
{
    m_Document.Clear();
    // Clear deletes the nodes the cursor may have pointed to.
    m_pCurrent = &m_Document;
    return LoadDocument(m_Document, path);
}

bool LXmlWrapper::LoadDocument(TiXmlDocument& document, const std::string& path)
{
    document.Clear();
    document.SetValue(path.c_str());
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    std::string raw;
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) raw.append(block, n);
    // fread returns 0 at the end of the file and on an error alike; the flag must be read before
    // fclose.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    return ParseText(document, raw);
}

bool LXmlWrapper::ParseText(TiXmlDocument& document, const std::string& raw)
{
    document.Clear();
    if (raw.empty()) {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    std::string text;
    text.reserve(raw.size() + kPadding);
    // Parse takes a C string, so text behind a NUL would not be seen anyway.
    for (size_t i = 0; i < raw.size() && raw[i] != '\0'; ++i) {
        if (raw[i] != '\r') {
            text += raw[i];
            continue;
        }
        text += '\n';
        // CR LF counts as one line break and a lone CR as another, each becoming a single '\n'.
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    }
    // If the parser steps past the terminator, it still lands on zeros inside the buffer.
    text.append(kPadding, '\0');
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

bool LXmlWrapper::Navigate(const std::string& path)
{
    if (path.empty()) return false;
    size_t pos = 0;
    if (path[0] == '\\' || path[0] == '/') {
        // The root's own name is not part of the path: "/video" finds the root's child.
        m_pCurrent = m_Document.RootElement();
        pos = 1;
    }
    while (m_pCurrent != nullptr && pos < path.size()) {
        size_t end = path.find_first_of("\\/", pos);
        if (end == std::string::npos) end = path.size();
        // Empty parts are skipped, so "/" alone stays on the root.
        if (end > pos) m_pCurrent = m_pCurrent->FirstChildElement(path.substr(pos, end - pos).c_str());
        pos = end + 1;
    }
    return m_pCurrent != nullptr;
}

const TiXmlElement* LXmlWrapper::Child(const char* name) const
{
    if (m_pCurrent == nullptr || name == nullptr) return nullptr;
    return m_pCurrent->FirstChildElement(name);
}

const char* LXmlWrapper::GetString(const char* name) const
{
    const TiXmlElement* element = Child(name);
    // The text belongs to the document and is gone after the next Load.
    return element != nullptr ? element->Attribute("value") : nullptr;
}

int LXmlWrapper::GetInt(const char* name) const
{
    const char* text = GetString(name);
    if (text == nullptr) return 0;
    // "12abc" gives 12 and "abc" gives 0.
    const long value = std::strtol(text, nullptr, 10);
    // Where long is wider than int, the cast would change the number: 3000000000 becomes INT_MAX
    // instead.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
