// The standard templates of the `.x` format with this layer's own type ids.
#include <cstdio>
#include <string>

#include "platform/dxfile_parser.h"

// Type ids: one family, told apart by the first field.
#define BRINEWAR_TID(n) {0x5c8e7a00u + (n), 0x31b4, 0x4d62, {0x9b, 0x0e, 0x42, 0x72, 0x69, 0x6e, 0x65, 0x58}}

// The ids differ only in their first field: number 1 gives 5C8E7A01 and number 27 gives 5C8E7A1B.
// Readers of parsed data pick the member layout by id, so two templates must not share a number.
const GUID TID_DXFILEHeader = BRINEWAR_TID(1);
const GUID TID_D3DRMVector = BRINEWAR_TID(2);
const GUID TID_D3DRMCoords2d = BRINEWAR_TID(3);
const GUID TID_D3DRMMatrix4x4 = BRINEWAR_TID(4);
const GUID TID_D3DRMColorRGBA = BRINEWAR_TID(5);
const GUID TID_D3DRMColorRGB = BRINEWAR_TID(6);
const GUID TID_D3DRMIndexedColor = BRINEWAR_TID(7);
const GUID TID_D3DRMBoolean = BRINEWAR_TID(8);
const GUID TID_D3DRMBoolean2d = BRINEWAR_TID(9);
// MaterialWrap has the same two members as Boolean2d but an id of its own, so the two kinds of
// object can be told apart by id alone.
const GUID TID_D3DRMMaterialWrap = BRINEWAR_TID(10);
const GUID TID_D3DRMTextureFilename = BRINEWAR_TID(11);
const GUID TID_D3DRMMaterial = BRINEWAR_TID(12);
const GUID TID_D3DRMMeshFace = BRINEWAR_TID(13);
const GUID TID_D3DRMMeshFaceWraps = BRINEWAR_TID(14);
const GUID TID_D3DRMMeshTextureCoords = BRINEWAR_TID(15);
const GUID TID_D3DRMMeshMaterialList = BRINEWAR_TID(16);
const GUID TID_D3DRMMeshNormals = BRINEWAR_TID(17);
const GUID TID_D3DRMMeshVertexColors = BRINEWAR_TID(18);
const GUID TID_D3DRMMesh = BRINEWAR_TID(19);
const GUID TID_D3DRMFrameTransformMatrix = BRINEWAR_TID(20);
const GUID TID_D3DRMFrame = BRINEWAR_TID(21);
const GUID TID_D3DRMFloatKeys = BRINEWAR_TID(22);
const GUID TID_D3DRMTimedFloatKeys = BRINEWAR_TID(23);
const GUID TID_D3DRMAnimationKey = BRINEWAR_TID(24);
const GUID TID_D3DRMAnimationOptions = BRINEWAR_TID(25);
const GUID TID_D3DRMAnimation = BRINEWAR_TID(26);
const GUID TID_D3DRMAnimationSet = BRINEWAR_TID(27);

namespace dxfile {

namespace {

// One row of the table. The id is held by address, so the text built from it matches the TID_
// constant. The body is what follows the id inside the braces: the members, where an array size is
// a number or a DWORD member to its left, then an optional bracket for child objects. [...] admits
// children of any type, [Material] just that type, and no bracket admits none.
struct StandardTemplate {
    const GUID* id;
    const char* name;
    const char* body;
};

// In declaration order: a template names only templates declared before it.
const StandardTemplate kStandard[] = {
    {&TID_DXFILEHeader, "Header", "WORD major; WORD minor; DWORD flags;"},
    {&TID_D3DRMVector, "Vector", "FLOAT x; FLOAT y; FLOAT z;"},
    {&TID_D3DRMCoords2d, "Coords2d", "FLOAT u; FLOAT v;"},
    {&TID_D3DRMMatrix4x4, "Matrix4x4", "array FLOAT matrix[16];"},
    {&TID_D3DRMColorRGBA, "ColorRGBA", "FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha;"},
    {&TID_D3DRMColorRGB, "ColorRGB", "FLOAT red; FLOAT green; FLOAT blue;"},
    {&TID_D3DRMIndexedColor, "IndexedColor", "DWORD index; ColorRGBA indexColor;"},
    {&TID_D3DRMBoolean, "Boolean", "DWORD truefalse;"},
    {&TID_D3DRMBoolean2d, "Boolean2d", "Boolean u; Boolean v;"},
    {&TID_D3DRMMaterialWrap, "MaterialWrap", "Boolean u; Boolean v;"},
    {&TID_D3DRMTextureFilename, "TextureFilename", "STRING filename;"},
    {&TID_D3DRMMaterial, "Material",
     "ColorRGBA faceColor; FLOAT power; ColorRGB specularColor; ColorRGB emissiveColor; [...]"},
    {&TID_D3DRMMeshFace, "MeshFace", "DWORD nFaceVertexIndices; array DWORD faceVertexIndices[nFaceVertexIndices];"},
    {&TID_D3DRMMeshFaceWraps, "MeshFaceWraps", "DWORD nFaceWrapValues; array Boolean2d faceWrapValues[nFaceWrapValues];"},
    {&TID_D3DRMMeshTextureCoords, "MeshTextureCoords",
     "DWORD nTextureCoords; array Coords2d textureCoords[nTextureCoords];"},
    {&TID_D3DRMMeshMaterialList, "MeshMaterialList",
     "DWORD nMaterials; DWORD nFaceIndexes; array DWORD faceIndexes[nFaceIndexes]; [Material]"},
    {&TID_D3DRMMeshNormals, "MeshNormals",
     "DWORD nNormals; array Vector normals[nNormals]; DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals];"},
    {&TID_D3DRMMeshVertexColors, "MeshVertexColors",
     "DWORD nVertexColors; array IndexedColor vertexColors[nVertexColors];"},
    {&TID_D3DRMMesh, "Mesh",
     "DWORD nVertices; array Vector vertices[nVertices]; DWORD nFaces; array MeshFace faces[nFaces]; [...]"},
    {&TID_D3DRMFrameTransformMatrix, "FrameTransformMatrix", "Matrix4x4 frameMatrix;"},
    {&TID_D3DRMFrame, "Frame", "[...]"},
    {&TID_D3DRMFloatKeys, "FloatKeys", "DWORD nValues; array FLOAT values[nValues];"},
    {&TID_D3DRMTimedFloatKeys, "TimedFloatKeys", "DWORD time; FloatKeys tfkeys;"},
    {&TID_D3DRMAnimationKey, "AnimationKey", "DWORD keyType; DWORD nKeys; array TimedFloatKeys keys[nKeys];"},
    {&TID_D3DRMAnimationOptions, "AnimationOptions", "DWORD openclosed; DWORD positionquality;"},
    {&TID_D3DRMAnimation, "Animation", "[...]"},
    {&TID_D3DRMAnimationSet, "AnimationSet", "[Animation]"},
};

// Writes one declaration per row into a complete text, in table order, so a reader going from top
// to bottom has met each template before another one uses it.
std::string BuildStandardTemplates() {
    // The 16-character signature of the format: version 3.2, text encoding, 32-bit floats. It has
    // to stand before the first template.
    std::string text = "xof 0302txt 0032\n";
    for (const StandardTemplate& t : kStandard) {
        // The printed id takes 38 characters (32 digits, 4 hyphens, 2 angle brackets) plus the
        // terminating zero, so 39 of the 48 bytes are used.
        char guid[48];
        const GUID& g = *t.id;
        // The cast gives %X the unsigned int it expects, whatever integer type Data1 has. The
        // first two bytes of Data4 form the fourth group and the other six the last one.
        std::snprintf(guid, sizeof guid, "<%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X>",
                      static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                      g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
        text += "template ";
        text += t.name;
        text += " { ";
        text += guid;
        text += ' ';
        text += t.body;
        text += " }\n";
    }
    return text;
}

}  // namespace

const char* StandardTemplates() {
    // Built on the first call and kept until the process ends, so the returned pointer stays good
    // between calls and the caller must not free it. C++ runs the initialiser of a local static
    // once, even when several threads arrive together.
    static const std::string text = BuildStandardTemplates();
    return text.c_str();
}

}  // namespace dxfile
