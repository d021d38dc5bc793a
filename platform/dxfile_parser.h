// The text `.x` reader behind the DirectX file objects: templates, parsed data objects and the
// bounds-checked tokenizer that builds them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dxfile.h"

namespace dxfile {

enum class XPrim { Template, Word, Dword, Sword, Sdword, Float, Double, Char, Uchar, Byte, String };

struct XTemplate;

struct XArrayDim {
    DWORD fixed = 0;
    int member = -1;  // index of an earlier member that holds the size; -1 for a fixed size
};

struct XMember {
    std::string name;
    XPrim prim = XPrim::Template;
    std::shared_ptr<const XTemplate> tmpl;  // for XPrim::Template
    std::vector<XArrayDim> dims;            // empty: not an array
};

struct XTemplate {
    std::string name;
    GUID guid{};
    std::vector<XMember> members;
    bool HasData() const;
};

// The templates known to one file object or enumeration. Readers of the data take its members'
// types from the type id, so an id stands for one layout: a later declaration of a known name with
// the same layout keeps the known template and id, one with another layout replaces the name
// under its own declared id.
class XTemplateSet {
public:
    std::shared_ptr<const XTemplate> Find(const std::string& name) const;
    // False, adding nothing, for a declaration whose id a template of another layout has.
    bool Add(std::shared_ptr<XTemplate> t);

private:
    std::vector<std::shared_ptr<const XTemplate>> templates_;
};

struct XNode;

struct XChild {
    std::shared_ptr<const XNode> data;    // a nested data object, or the target of a reference
    bool isReference = false;
    std::string refName;
    GUID refId{};
};

struct XNode {
    std::shared_ptr<const XTemplate> tmpl;
    std::string name;
    GUID id{};
    std::vector<BYTE> data;
    std::vector<std::pair<size_t, size_t>> memberSpans;  // offset and size of each top-level member
    std::vector<std::unique_ptr<char[]>> strings;        // the text that STRING members point at
    std::vector<XChild> children;
};

// Reads one text `.x` block. Every read is checked against the end of the block, nesting is capped
// and array sizes are checked against what is left of the input, so a short or corrupt block fails
// with an error code and never reads outside it.
class XTextReader {
public:
    XTextReader(const char* data, size_t size, XTemplateSet& templates);

    HRESULT ReadHeader();
    // The next top-level data object; template declarations met on the way are registered.
    // DXFILEERR_NOMOREOBJECTS at the clean end, another failure on any error (and from then on).
    HRESULT Next(std::shared_ptr<const XNode>& out);

private:
    bool SkipSpace();
    bool Accept(char c);
    void SkipSeparators();
    bool ReadIdent(std::string& out);
    bool ReadName(std::string& out);
    bool ReadGuid(GUID& out);
    bool ReadInteger(long long& out);
    bool ReadFloat(double& out);
    bool ReadString(std::string& out);

    HRESULT ReadTemplate();
    HRESULT ReadMember(XTemplate& t);
    HRESULT ReadDataObject(const std::string& type, int depth, std::shared_ptr<const XNode>& out);
    HRESULT ReadValue(const XTemplate& t, XNode& node, bool topLevel, int depth);
    HRESULT ReadPrimitive(XPrim prim, XNode& node, long long& intValue);
    HRESULT ReadChildren(XNode& node, int depth);
    HRESULT ReadReference(XChild& child);
    std::shared_ptr<const XNode> FindNamed(const std::string& name, const GUID* id) const;

    const char* p_;
    const char* end_;
    XTemplateSet& templates_;
    std::vector<std::shared_ptr<const XNode>> named_;  // completed objects that references can name
    HRESULT failed_ = S_OK;
};

// The standard templates, declared in the text form.
const char* StandardTemplates();

}  // namespace dxfile
