// The COM objects of the DirectX file interface over the text reader.
#include <atomic>
#include <initializer_list>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/dxfile_parser.h"

const IID IID_IDirectXFile = {0x5c8e7b01u, 0x31b4, 0x4d62, {0x9b, 0x0e, 0x42, 0x72, 0x69, 0x6e, 0x65, 0x49}};
const IID IID_IDirectXFileEnumObject = {0x5c8e7b02u, 0x31b4, 0x4d62, {0x9b, 0x0e, 0x42, 0x72, 0x69, 0x6e, 0x65, 0x49}};
const IID IID_IDirectXFileObject = {0x5c8e7b03u, 0x31b4, 0x4d62, {0x9b, 0x0e, 0x42, 0x72, 0x69, 0x6e, 0x65, 0x49}};
const IID IID_IDirectXFileData = {0x5c8e7b04u, 0x31b4, 0x4d62, {0x9b, 0x0e, 0x42, 0x72, 0x69, 0x6e, 0x65, 0x49}};
const IID IID_IDirectXFileDataReference = {0x5c8e7b05u, 0x31b4, 0x4d62,
                                            {0x9b, 0x0e, 0x42, 0x72, 0x69, 0x6e, 0x65, 0x49}};

namespace dxfile {

namespace {

// Reference counting shared by every object here; `ids` are the interfaces the object answers to.
template <typename I>
class ComObject : public I {
public:
    // The count starts at 1, so whoever creates an object already holds a reference; the factories
    // below hand that reference to the caller without another AddRef.
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    HRESULT Answer(REFIID riid, void** out, std::initializer_list<const IID*> ids) {
        if (!out) return E_POINTER;
        *out = nullptr;
        // IUnknown is answered here, so the id lists name just the interfaces derived from it. An
        // unmatched id leaves *out null and takes no reference.
        if (riid == IID_IUnknown) {
            *out = static_cast<IUnknown*>(this);
        } else {
            for (const IID* id : ids) {
                if (riid == *id) *out = static_cast<I*>(this);
            }
        }
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> refs_{1};
};

HRESULT CopyName(const std::string& name, LPSTR buf, LPDWORD len) {
    if (!len) return DXFILEERR_BADVALUE;
    // The terminator counts: "Cube" needs 5 bytes and an empty name needs 1.
    DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (!buf) {
        *len = needed;
        return S_OK;
    }
    // *len is left as it was here; a caller learns the needed size by asking with a null buffer.
    if (*len < needed) return DXFILEERR_BADVALUE;
    std::memcpy(buf, name.c_str(), needed);
    *len = needed;
    return S_OK;
}

// A view of one parsed node. Several of these can wrap the same node, for example when a reference
// is resolved twice, and each walks the children with its own cursor.
class FileData final : public ComObject<IDirectXFileData> {
public:
    explicit FileData(std::shared_ptr<const XNode> node) : node_(std::move(node)) {}

    HRESULT QueryInterface(REFIID riid, void** out) override {
        return Answer(riid, out, {&IID_IDirectXFileObject, &IID_IDirectXFileData});
    }
    HRESULT GetName(LPSTR buf, LPDWORD len) override { return CopyName(node_->name, buf, len); }
    HRESULT GetId(LPGUID guid) override {
        if (!guid) return DXFILEERR_BADVALUE;
        *guid = node_->id;
        return S_OK;
    }
    HRESULT GetData(LPCSTR member, DWORD* size, void** data) override;
    HRESULT GetType(const GUID** guid) override {
        if (!guid) return DXFILEERR_BADVALUE;
        *guid = &node_->tmpl->guid;
        return S_OK;
    }
    HRESULT GetNextObject(IDirectXFileObject** child) override;

private:
    // Shared ownership keeps the packed data and its strings valid even after the enumerator that
    // read them is released.
    std::shared_ptr<const XNode> node_;
    size_t nextChild_ = 0;
};

class FileDataReference final : public ComObject<IDirectXFileDataReference> {
public:
    explicit FileDataReference(const XChild& child) : child_(child) {}

    HRESULT QueryInterface(REFIID riid, void** out) override {
        return Answer(riid, out, {&IID_IDirectXFileObject, &IID_IDirectXFileDataReference});
    }
    HRESULT GetName(LPSTR buf, LPDWORD len) override { return CopyName(child_.refName, buf, len); }
    HRESULT GetId(LPGUID guid) override {
        if (!guid) return DXFILEERR_BADVALUE;
        *guid = child_.refId;
        return S_OK;
    }
    HRESULT Resolve(IDirectXFileData** out) override {
        if (!out) return DXFILEERR_BADVALUE;
        *out = nullptr;
        if (!child_.data) return DXFILEERR_NOTFOUND;
        *out = new (std::nothrow) FileData(child_.data);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    // A copy, not a pointer into the parent's child list, so the reference object can outlive its
    // parent.
    XChild child_;
};

// Spans are recorded in member order, so the index of the name in the template also picks its
// span. With members DWORD n and FLOAT x, the spans are (0, 4) and (4, 4), and asking for "x"
// yields offset 4 and size 4.
HRESULT FileData::GetData(LPCSTR member, DWORD* size, void** data) {
    if (!size || !data) return DXFILEERR_BADVALUE;
    size_t offset = 0, length = node_->data.size();
    if (member) {
        const auto& members = node_->tmpl->members;
        size_t i = 0;
        while (i < members.size() && members[i].name != member) ++i;
        if (i == members.size()) return DXFILEERR_NOTFOUND;
        offset = node_->memberSpans[i].first;
        length = node_->memberSpans[i].second;
    }
    *size = static_cast<DWORD>(length);
    *data = length ? const_cast<BYTE*>(node_->data.data() + offset) : nullptr;
    // An array with zero elements is a success with size 0 and a null pointer; callers must check
    // the size before reading.
    return S_OK;
}

HRESULT FileData::GetNextObject(IDirectXFileObject** out) {
    if (!out) return DXFILEERR_BADVALUE;
    *out = nullptr;
    if (nextChild_ >= node_->children.size()) return DXFILEERR_NOMOREOBJECTS;
    const XChild& child = node_->children[nextChild_++];
    if (child.isReference)
        *out = new (std::nothrow) FileDataReference(child);
    else
        *out = new (std::nothrow) FileData(child.data);
    return *out ? S_OK : E_OUTOFMEMORY;
}

class FileEnumObject final : public ComObject<IDirectXFileEnumObject> {
public:
    FileEnumObject(const void* data, size_t size, const XTemplateSet& templates)
        : text_(static_cast<const char*>(data), static_cast<const char*>(data) + size),
          templates_(templates),
          reader_(text_.data(), text_.size(), templates_) {}

    // Must succeed before the first GetNextDataObject, because it moves the reader past the 16
    // header characters.
    HRESULT Open() { return reader_.ReadHeader(); }

    HRESULT QueryInterface(REFIID riid, void** out) override {
        return Answer(riid, out, {&IID_IDirectXFileEnumObject});
    }
    HRESULT GetNextDataObject(IDirectXFileData** out) override {
        if (!out) return DXFILEERR_BADVALUE;
        *out = nullptr;
        std::shared_ptr<const XNode> node;
        // One top-level object is parsed per call, so a syntax error late in the file shows up
        // only after the objects before it have been handed out.
        HRESULT hr = reader_.Next(node);
        if (hr < 0) return hr;
        *out = new (std::nothrow) FileData(std::move(node));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    // Declaration order matters: reader_ is built from text_ and templates_ and keeps pointing
    // into them, so both must come first and must not be replaced or resized later.
    std::vector<char> text_;
    XTemplateSet templates_;  // the file object's templates plus those the file declares
    XTextReader reader_;
};

class File final : public ComObject<IDirectXFile> {
public:
    HRESULT Init() { return Register(StandardTemplates(), std::strlen(StandardTemplates())); }

    HRESULT QueryInterface(REFIID riid, void** out) override { return Answer(riid, out, {&IID_IDirectXFile}); }
    HRESULT CreateEnumObject(LPVOID source, DXFILELOADOPTIONS options, IDirectXFileEnumObject** out) override {
        if (!out) return DXFILEERR_BADVALUE;
        *out = nullptr;
        if (options != DXFILELOAD_FROMMEMORY || !source) return DXFILEERR_BADVALUE;
        const auto* memory = static_cast<const DXFILELOADMEMORY*>(source);
        // A null block of size 0 passes this test and is then refused by the header check in Open,
        // which wants at least 16 characters.
        if (!memory->lpMemory && memory->dSize) return DXFILEERR_BADVALUE;
        // The enumerator gets its own copy of the templates, so declarations inside one file don't
        // reach this object or other enumerators.
        auto* e = new (std::nothrow) FileEnumObject(memory->lpMemory, memory->dSize, templates_);
        if (!e) return E_OUTOFMEMORY;
        HRESULT hr = e->Open();
        if (hr < 0) {
            e->Release();
            return hr;
        }
        *out = e;
        return S_OK;
    }
    HRESULT RegisterTemplates(LPVOID data, DWORD size) override {
        if (!data) return DXFILEERR_BADVALUE;
        return Register(static_cast<const char*>(data), size);
    }

private:
    // A template block: the header, then declarations; data objects in it are not kept.
    HRESULT Register(const char* data, size_t size) {
        // The block is parsed against a copy that replaces templates_ only after the whole block
        // was read. A failure halfway thus leaves the known templates as they were.
        XTemplateSet added = templates_;
        XTextReader reader(data, size, added);
        HRESULT hr = reader.ReadHeader();
        std::shared_ptr<const XNode> node;
        while (hr >= 0) hr = reader.Next(node);
        if (hr != DXFILEERR_NOMOREOBJECTS) return hr;
        templates_ = std::move(added);
        return S_OK;
    }

    XTemplateSet templates_;
};

}  // namespace

}  // namespace dxfile

HRESULT DirectXFileCreate(LPDIRECTXFILE* out) {
    if (!out) return DXFILEERR_BADVALUE;
    *out = nullptr;
    auto* file = new (std::nothrow) dxfile::File();
    if (!file) return E_OUTOFMEMORY;
    // Templates must be in place before the caller sees the object; on failure Release drops the
    // only reference.
    HRESULT hr = file->Init();
    if (hr < 0) {
        file->Release();
        return hr;
    }
    *out = file;
    return S_OK;
}
