// A TinyXML document with a current node, walked by paths of element names ("/", "video",
// "/sceneparams/musicvolume"); values are read from the "value" attribute of a named child.
#pragma once

#include <string>

#include <tinyxml.h>

class LXmlWrapper {
public:
    LXmlWrapper() = default;
    virtual ~LXmlWrapper() = default;
    LXmlWrapper(const LXmlWrapper&) = delete;
    LXmlWrapper& operator=(const LXmlWrapper&) = delete;

    // Reads and parses a native path; the current node is the document afterwards.
    bool Load(const std::string& path);
    // Reads a native path into a document as TinyXML's own LoadFile does (the text up to its first
    // NUL, line ends made '\n'), but parses a copy padded with NULs: TinyXML steps over the bytes
    // a UTF-8 lead byte announces, and a file ending in one would take it past the text's end.
    static bool LoadDocument(TiXmlDocument& document, const std::string& path);
    // Parses a file's bytes as LoadDocument does.
    static bool ParseText(TiXmlDocument& document, const std::string& bytes);
    // A path starting with '\' or '/' starts at the document element, else at the current node;
    // each segment moves to the first child element of that name. True when a node is left; an
    // empty path changes nothing and returns false.
    bool Navigate(const std::string& path);
    // The "value" attribute of the current node's first child element of that name (comments and
    // text named alike are passed over), read as a
    // decimal integer (leading digits, 0 for text that is no number, clamped to the int range);
    // 0 when there is no such element or attribute.
    int GetInt(const char* name) const;
    // The same attribute as text, null when missing.
    const char* GetString(const char* name) const;

    TiXmlDocument& GetDocument() { return m_Document; }

private:
    const TiXmlElement* Child(const char* name) const;

    TiXmlDocument m_Document;
    TiXmlNode* m_pCurrent = &m_Document;
};
