// The text `.x` reader: layout of the packed data, children, references and clean failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dxfile.h"

namespace {

// Owns the file object and the enumerator for one piece of text. Test created before calling
// ReadAll, which uses objects without checking it.
struct Enumeration {
    IDirectXFile* file = nullptr;
    IDirectXFileEnumObject* objects = nullptr;
    HRESULT created = E_FAIL;

    // Callers often pass a temporary string that is gone once the declaration ends, while the
    // objects are read later. The tests therefore depend on CreateEnumObject keeping its own copy
    // of the text.
    explicit Enumeration(const std::string& text) {
        if (DirectXFileCreate(&file) < 0) return;
        DXFILELOADMEMORY memory{const_cast<char*>(text.data()), static_cast<DWORD>(text.size())};
        created = file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &objects);
    }
    ~Enumeration() {
        if (objects) objects->Release();
        if (file) file->Release();
    }
    // Reads every top-level object; returns the code that ended the enumeration.
    HRESULT ReadAll(std::vector<IDirectXFileData*>& out) {
        // Each object added to out carries a reference that the caller gives back through
        // ReleaseAll. Reaching the end is also reported as a failure code,
        // DXFILEERR_NOMOREOBJECTS, so the result tells a clean end from a bad file.
        HRESULT hr;
        IDirectXFileData* d = nullptr;
        while ((hr = objects->GetNextDataObject(&d)) >= 0) out.push_back(d);
        return hr;
    }
};

void ReleaseAll(std::vector<IDirectXFileData*>& v) {
    for (auto* d : v) d->Release();
    v.clear();
}

std::string Name(IDirectXFileObject* o) {
    char buf[80];
    // On input the length is the size of the buffer. An object without a name yields an empty
    // string, which stays distinct from "<failed>".
    DWORD len = sizeof buf;
    return o->GetName(buf, &len) >= 0 ? std::string(buf) : std::string("<failed>");
}

// Version 0303, text form, 32-bit floats.
const char* kHeader = "xof 0303txt 0032\n";

TEST(DxFile, MeshIsPackedLittleEndianWithChildren) {
    // The text mixes both comment styles, a negative exponent and the doubled separators that
    // close nested lists, so the parser meets them all in one object.
    Enumeration e(std::string(kHeader) +
                  "// a comment\n# another\n"
                  "Mesh Quad {\n 4;\n 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;-2.5e1;;\n"
                  " 1;\n 4;0,1,2,3;;\n"
                  " MeshTextureCoords { 4; 0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;; }\n"
                  "}\n");
    ASSERT_EQ(e.created, S_OK);
    std::vector<IDirectXFileData*> objs;
    ASSERT_EQ(e.ReadAll(objs), DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(objs.size(), 1u);
    const GUID* type = nullptr;
    ASSERT_EQ(objs[0]->GetType(&type), S_OK);
    EXPECT_EQ(*type, TID_D3DRMMesh);
    EXPECT_EQ(Name(objs[0]), "Quad");

    DWORD size = 0;
    void* data = nullptr;
    ASSERT_EQ(objs[0]->GetData(nullptr, &size, &data), S_OK);
    // Vertex count 4, four vertices of 12 bytes, face count 4, then one face as its index count 4
    // and four 4-byte indices: 76 bytes with no padding.
    ASSERT_EQ(size, 4u + 4 * 12 + 4 + 4 + 4 * 4);
    const BYTE* b = static_cast<const BYTE*>(data);
    DWORD n;
    std::memcpy(&n, b, 4);
    EXPECT_EQ(n, 4u);
    float z3;
    // The z of the fourth vertex: past the count (4), three vertices (36) and x and y (8), at
    // offset 48.
    std::memcpy(&z3, b + 4 + 3 * 12 + 8, 4);
    EXPECT_FLOAT_EQ(z3, -25.0f);
    DWORD face[5];
    // The face starts at offset 56 with its own index count, so face[0] is 4 and face[4] is the
    // last index, 3.
    std::memcpy(face, b + 4 + 48 + 4, sizeof face);
    EXPECT_EQ(face[0], 4u);
    EXPECT_EQ(face[4], 3u);

    // One member on its own.
    ASSERT_EQ(objs[0]->GetData("nFaces", &size, &data), S_OK);
    ASSERT_EQ(size, 4u);
    std::memcpy(&n, data, 4);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(objs[0]->GetData("noSuchMember", &size, &data), DXFILEERR_NOTFOUND);

    IDirectXFileObject* child = nullptr;
    ASSERT_EQ(objs[0]->GetNextObject(&child), S_OK);
    IDirectXFileData* coords = nullptr;
    // QueryInterface adds a reference of its own, so both coords and child have to be released.
    ASSERT_EQ(child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&coords)), S_OK);
    ASSERT_EQ(coords->GetType(&type), S_OK);
    EXPECT_EQ(*type, TID_D3DRMMeshTextureCoords);
    EXPECT_EQ(Name(coords), "");
    coords->Release();
    child->Release();
    EXPECT_EQ(objs[0]->GetNextObject(&child), DXFILEERR_NOMOREOBJECTS);
    // At the end of the children the output pointer is cleared, not left at the child released
    // above.
    EXPECT_EQ(child, nullptr);
    ReleaseAll(objs);
}

TEST(DxFile, ReferenceResolvesToEarlierObjectAndStringsPointAtText) {
    Enumeration e(std::string("xof 0302txt 0064\n") +
                  "Material Red { 1.0;0.0;0.0;1.0;; 5.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;\n"
                  "  TextureFilename { \"ship\\hull.dds\"; } }\n"
                  "Frame F { { Red } { Missing } }\n");
    ASSERT_EQ(e.created, S_OK);
    std::vector<IDirectXFileData*> objs;
    ASSERT_EQ(e.ReadAll(objs), DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(objs.size(), 2u);

    DWORD size = 0;
    void* data = nullptr;
    ASSERT_EQ(objs[0]->GetData(nullptr, &size, &data), S_OK);
    // 4 + 1 + 3 + 3 = 11 floats of 4 bytes.
    EXPECT_EQ(size, 44u);  // floats stay 32-bit in a "0064" file

    IDirectXFileObject* child = nullptr;
    ASSERT_EQ(objs[0]->GetNextObject(&child), S_OK);
    IDirectXFileData* tex = nullptr;
    ASSERT_EQ(child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&tex)), S_OK);
    ASSERT_EQ(tex->GetData(nullptr, &size, &data), S_OK);
    // A string member is packed as a pointer to its characters, not as the characters themselves.
    // The text is compared before tex is released, while the object that supplied it is still
    // held.
    ASSERT_EQ(size, sizeof(const char*));
    const char* text;
    std::memcpy(&text, data, sizeof text);
    // The file holds a single backslash, and the reader passes it through instead of treating it
    // as an escape.
    EXPECT_STREQ(text, "ship\\hull.dds");
    tex->Release();
    child->Release();

    ASSERT_EQ(objs[1]->GetNextObject(&child), S_OK);
    IDirectXFileDataReference* ref = nullptr;
    // A name in braces arrives as a reference object rather than as data; Resolve then looks up
    // the object it names.
    ASSERT_EQ(child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&ref)), S_OK);
    IDirectXFileData* target = nullptr;
    ASSERT_EQ(ref->Resolve(&target), S_OK);
    EXPECT_EQ(Name(target), "Red");
    target->Release();
    ref->Release();
    child->Release();

    ASSERT_EQ(objs[1]->GetNextObject(&child), S_OK);
    ASSERT_EQ(child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&ref)), S_OK);
    // An unknown name does not spoil the file: enumeration succeeded above, and the failure
    // appears only when the reference is resolved. The output is cleared, so the earlier target
    // cannot be mistaken for a result.
    EXPECT_EQ(ref->Resolve(&target), DXFILEERR_NOTFOUND);
    EXPECT_EQ(target, nullptr);
    ref->Release();
    child->Release();
    ReleaseAll(objs);
}

TEST(DxFile, NameBufferTooSmallFails) {
    Enumeration e(std::string(kHeader) + "Frame " + std::string(100, 'n') + " { }\n");
    std::vector<IDirectXFileData*> objs;
    ASSERT_EQ(e.ReadAll(objs), DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(objs.size(), 1u);
    char buf[80];
    DWORD len = sizeof buf;
    // A name that does not fit is an error, not a shortened copy.
    EXPECT_LT(objs[0]->GetName(buf, &len), 0);
    EXPECT_EQ(objs[0]->GetName(nullptr, &len), S_OK);
    // A null buffer asks for the size needed: 100 characters plus the terminator.
    EXPECT_EQ(len, 101u);
    ReleaseAll(objs);
}

TEST(DxFile, FileTemplatesAreUsedAndRedeclaredNamesKeepTheirIds) {
    Enumeration e(std::string(kHeader) +
                  "template Vector { <01234567-89AB-CDEF-0123-456789ABCDEF> FLOAT a; FLOAT b; FLOAT c; }\n"
                  "template Pair { <11111111-2222-3333-4444-555555555555> WORD a; array SWORD b[2]; }\n"
                  "Pair { 7; -3, 4; }\n"
                  "Vector { 1.0; 2.0; 3.0; }\n");
    std::vector<IDirectXFileData*> objs;
    ASSERT_EQ(e.ReadAll(objs), DXFILEERR_NOMOREOBJECTS);
    ASSERT_EQ(objs.size(), 2u);
    DWORD size = 0;
    void* data = nullptr;
    ASSERT_EQ(objs[0]->GetData(nullptr, &size, &data), S_OK);
    // One WORD and two SWORDs, 2 + 2 * 2 bytes, packed without padding; b[0] therefore sits at
    // offset 2.
    ASSERT_EQ(size, 6u);
    int16_t b0;
    std::memcpy(&b0, static_cast<BYTE*>(data) + 2, 2);
    EXPECT_EQ(b0, -3);
    // Vector declared again with its own layout under the file's id keeps the standard type id.
    const GUID* type = nullptr;
    objs[1]->GetType(&type);
    EXPECT_EQ(*type, TID_D3DRMVector);
    ASSERT_EQ(objs[1]->GetData(nullptr, &size, &data), S_OK);
    EXPECT_EQ(size, 12u);
    ReleaseAll(objs);
}

// Readers take a standard object's member types from its type id, so an id stands for one layout:
// a known name declared with another layout is a type of its own, and a known id claimed for
// another layout refuses the file at the declaration.
TEST(DxFile, KnownTypeIdsKeepTheirLayout) {
    const char* kTextureId = "<5C8E7A0B-31B4-4D62-9B0E-4272696E6558>";  // this layer's TextureFilename
    struct Case {
        const char* what;
        std::string declaration;
        std::string object;
        const GUID* standard;
        bool standardType;  // the object carries the standard id
        HRESULT end;
    };
    // The table crosses a known name or a known id with the same or another layout. Two DWORDs
    // take 8 bytes, as much as a 64-bit string pointer, so a reader going by size alone could take
    // those numbers for an address.
    const Case cases[] = {
        {"name, other member types", "template TextureFilename { <6D0F3A2C-0000-4B1E-8000-000000000011> DWORD lo; DWORD hi; }",
         "TextureFilename { 305419896; 4660; }", &TID_D3DRMTextureFilename, false, DXFILEERR_NOMOREOBJECTS},
        {"name, extra member", "template Vector { <00000000-0000-0000-0000-000000000001> FLOAT x; FLOAT y; FLOAT z; FLOAT w; }",
         "Vector { 1.0; 2.0; 3.0; 4.0; }", &TID_D3DRMVector, false, DXFILEERR_NOMOREOBJECTS},
        {"name, other array size", "template Matrix4x4 { <00000000-0000-0000-0000-000000000002> array FLOAT m[2]; }",
         "Matrix4x4 { 1.0, 2.0; }", &TID_D3DRMMatrix4x4, false, DXFILEERR_NOMOREOBJECTS},
        {"name, same layout", "template TextureFilename { <6D0F3A2C-0000-4B1E-8000-000000000011> CSTRING name; }",
         "TextureFilename { \"a.dds\"; }", &TID_D3DRMTextureFilename, true, DXFILEERR_NOMOREOBJECTS},
        {"known id, same layout", std::string("template Name { ") + kTextureId + " STRING file; }",
         "Name { \"a.dds\"; }", &TID_D3DRMTextureFilename, true, DXFILEERR_NOMOREOBJECTS},
        {"known id, other layout", std::string("template Name { ") + kTextureId + " DWORD lo; DWORD hi; }",
         "Name { 1; 2; }", &TID_D3DRMTextureFilename, false, DXFILEERR_BADFILE},
    };
    for (const Case& c : cases) {
        // The Header object comes first to show how far reading gets: it is still delivered when
        // the declaration after it is refused.
        Enumeration e(std::string(kHeader) + "Header { 1; 0; 1; }\n" + c.declaration + "\n" + c.object + "\n");
        std::vector<IDirectXFileData*> objs;
        EXPECT_EQ(e.ReadAll(objs), c.end) << c.what;
        // A refused declaration leaves just the Header; otherwise the Header and the case's own
        // object arrive. This is an ASSERT because objs[1] is used next.
        ASSERT_EQ(objs.size(), c.end == DXFILEERR_BADFILE ? 1u : 2u) << c.what;
        if (objs.size() == 2) {
            const GUID* type = nullptr;
            ASSERT_EQ(objs[1]->GetType(&type), S_OK);
            EXPECT_EQ(*type == *c.standard, c.standardType) << c.what;
        }
        ReleaseAll(objs);
    }
}

// Templates registered on the file object must be known to enumerations created from it
// afterwards.
TEST(DxFile, RegisteredTextTemplatesApplyToLaterFiles) {
    IDirectXFile* file = nullptr;
    ASSERT_EQ(DirectXFileCreate(&file), S_OK);
    std::string templates = std::string(kHeader) + "template Score { <AAAAAAAA-0000-0000-0000-000000000001> DWORD points; }\n";
    EXPECT_EQ(file->RegisterTemplates(templates.data(), static_cast<DWORD>(templates.size())), S_OK);
    std::string broken = std::string(kHeader) + "template Bad { <AAAAAAAA-0000-0000-0000-000000000002> Unknown x; }\n";
    // The member type Unknown is not declared, so registration fails. Score, registered before,
    // must remain usable, as the rest of the test shows.
    EXPECT_EQ(file->RegisterTemplates(broken.data(), static_cast<DWORD>(broken.size())), DXFILEERR_NOTEMPLATE);

    std::string text = std::string(kHeader) + "Score { 42; }\n";
    DXFILELOADMEMORY memory{text.data(), static_cast<DWORD>(text.size())};
    IDirectXFileEnumObject* objects = nullptr;
    ASSERT_EQ(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &objects), S_OK);
    IDirectXFileData* d = nullptr;
    ASSERT_EQ(objects->GetNextDataObject(&d), S_OK);
    const GUID* type = nullptr;
    d->GetType(&type);
    EXPECT_EQ(type->Data1, 0xAAAAAAAAu);
    // The last two hex digits of the id in the text become the last byte of Data4.
    EXPECT_EQ(type->Data4[7], 1);
    d->Release();
    objects->Release();
    file->Release();
}

// Every corrupt or short input ends the enumeration with a failure other than "no more objects".
TEST(DxFile, CorruptInputFailsCleanly) {
    // Faults in the header are reported by CreateEnumObject, faults in the body by
    // GetNextDataObject; failsAtCreate says which is expected.
    struct Case {
        const char* what;
        std::string text;
        bool failsAtCreate;
    };
    // Each frame is closed again, so the text is well formed and its depth of 200 is the only
    // reason to refuse it.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "Frame { ";
    for (int i = 0; i < 200; ++i) deep += "} ";
    const std::string quad = "Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;; }\n";
    // The first 30 characters of quad end inside the third vertex. The count 4000000000 would need
    // 48000000000 bytes of vertices, more than 32 bits can express, so it must be checked against
    // the remaining text before memory is sized from it. 70000 is above 65535, the largest WORD.
    const Case cases[] = {
        {"empty", "", true},
        {"short header", "xof 0302txt", true},
        {"binary", "xof 0302bin 0032", true},
        {"compressed", "xof 0302tzip0032", true},
        {"old version", "xof 0201txt 0032", true},
        {"bad float size", "xof 0302txt 0016", true},
        {"truncated mid-object", std::string(kHeader) + quad.substr(0, 30), false},
        {"missing closing brace", std::string(kHeader) + "Frame A { Frame B { }", false},
        {"unknown template", std::string(kHeader) + "Ship { 1; }", false},
        {"count beyond the data", std::string(kHeader) + "Mesh { 4000000000; 0;0;0;; }", false},
        {"word out of range", std::string(kHeader) + "Header { 70000; 0; 0; }", false},
        {"float where an integer belongs", std::string(kHeader) + "Header { 1.5; 0; 0; }", false},
        {"unterminated string", std::string(kHeader) + "TextureFilename { \"abc", false},
        {"top-level reference", std::string(kHeader) + "{ A }", false},
        {"nesting too deep", std::string(kHeader) + deep, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enumeration e(c.text);
        if (c.failsAtCreate) {
            EXPECT_LT(e.created, 0);
            EXPECT_EQ(e.objects, nullptr);
            // There is no enumerator to read from in these cases.
            continue;
        }
        ASSERT_EQ(e.created, S_OK);
        std::vector<IDirectXFileData*> objs;
        HRESULT hr = e.ReadAll(objs);
        EXPECT_LT(hr, 0);
        EXPECT_NE(hr, DXFILEERR_NOMOREOBJECTS);
        // An object that fails partway is not handed out: with the missing brace, not even the
        // unfinished Frame A arrives.
        EXPECT_TRUE(objs.empty());
        // A failed enumeration stays failed.
        IDirectXFileData* d = nullptr;
        // Asking again must repeat the same code, so a caller that keeps calling cannot take the
        // failure for a normal end.
        EXPECT_EQ(e.objects->GetNextDataObject(&d), hr);
        ReleaseAll(objs);
    }
}

}  // namespace
