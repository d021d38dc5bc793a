// Direct3D 3 immediate mode as the game uses it: IDirect3D3, the device with its render, texture
// stage, light and transform state, viewports with lights, materials behind small handles,
// textures, and drawing from client memory in flexible vertex formats. Implemented over OpenGL;
// constant values are this layer's own except the vertex-format bits, whose combined values the
// game's code spells out.
#pragma once

#include "platform/d3dtypes.h"
#include "platform/ddraw.h"

// Indices are 16 bits wide, so one indexed draw can reach vertices 0 to 65535.
typedef WORD* LPWORD;

// ---- Result codes ----

#define D3D_OK DD_OK

// Severity 1 makes FAILED true for each of these codes. With the usual MAKE_HRESULT layout, n = 1
// gives code 1001 (0x3E9) and the result 0x887603E9. The numbers come in groups with gaps between
// them, and a new error needs an n that is not yet taken.
#define D3DERR_CODE(n) MAKE_HRESULT(1, 0x876, 1000 + (n))
#define D3DERR_BADMAJORVERSION D3DERR_CODE(1)
#define D3DERR_BADMINORVERSION D3DERR_CODE(2)
#define D3DERR_INVALID_DEVICE D3DERR_CODE(3)
#define D3DERR_INITFAILED D3DERR_CODE(4)
#define D3DERR_DEVICEAGGREGATED D3DERR_CODE(5)
#define D3DERR_INVALIDCURRENTVIEWPORT D3DERR_CODE(10)
#define D3DERR_INVALIDPRIMITIVETYPE D3DERR_CODE(11)
#define D3DERR_INVALIDVERTEXTYPE D3DERR_CODE(12)
#define D3DERR_TEXTURE_BADSIZE D3DERR_CODE(13)
#define D3DERR_INVALIDRAMPTEXTURE D3DERR_CODE(14)
#define D3DERR_MATERIAL_CREATE_FAILED D3DERR_CODE(20)
#define D3DERR_MATERIAL_DESTROY_FAILED D3DERR_CODE(21)
#define D3DERR_MATERIAL_SETDATA_FAILED D3DERR_CODE(22)
#define D3DERR_MATERIAL_GETDATA_FAILED D3DERR_CODE(23)
#define D3DERR_INVALIDPALETTE D3DERR_CODE(24)
#define D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY D3DERR_CODE(30)
#define D3DERR_ZBUFF_NEEDS_VIDEOMEMORY D3DERR_CODE(31)
#define D3DERR_SURFACENOTINVIDMEM D3DERR_CODE(32)
#define D3DERR_LIGHT_SET_FAILED D3DERR_CODE(40)
#define D3DERR_LIGHTHASVIEWPORT D3DERR_CODE(41)
#define D3DERR_LIGHTNOTINTHISVIEWPORT D3DERR_CODE(42)
#define D3DERR_SCENE_IN_SCENE D3DERR_CODE(50)
#define D3DERR_SCENE_NOT_IN_SCENE D3DERR_CODE(51)
#define D3DERR_SCENE_BEGIN_FAILED D3DERR_CODE(52)
#define D3DERR_SCENE_END_FAILED D3DERR_CODE(53)
#define D3DERR_INBEGIN D3DERR_CODE(60)
#define D3DERR_NOTINBEGIN D3DERR_CODE(61)
#define D3DERR_NOVIEWPORTS D3DERR_CODE(62)
#define D3DERR_VIEWPORTDATANOTSET D3DERR_CODE(63)
#define D3DERR_VIEWPORTHASNODEVICE D3DERR_CODE(64)
#define D3DERR_NOCURRENTVIEWPORT D3DERR_CODE(65)
#define D3DERR_INVALIDVERTEXFORMAT D3DERR_CODE(70)
#define D3DERR_VERTEXBUFFERLOCKED D3DERR_CODE(71)
#define D3DERR_UNSUPPORTEDCOLOROPERATION D3DERR_CODE(80)
#define D3DERR_UNSUPPORTEDCOLORARG D3DERR_CODE(81)
#define D3DERR_UNSUPPORTEDALPHAOPERATION D3DERR_CODE(82)
#define D3DERR_UNSUPPORTEDALPHAARG D3DERR_CODE(83)
#define D3DERR_TOOMANYOPERATIONS D3DERR_CODE(84)
#define D3DERR_CONFLICTINGTEXTUREFILTER D3DERR_CODE(85)
#define D3DERR_UNSUPPORTEDFACTORVALUE D3DERR_CODE(86)
#define D3DERR_CONFLICTINGRENDERSTATE D3DERR_CODE(87)
#define D3DERR_UNSUPPORTEDTEXTUREFILTER D3DERR_CODE(88)
#define D3DERR_TOOMANYPRIMITIVES D3DERR_CODE(89)
#define D3DERR_INVALIDMATRIX D3DERR_CODE(90)
#define D3DERR_TOOMANYVERTICES D3DERR_CODE(91)
#define D3DERR_CONFLICTINGTEXTUREPALETTE D3DERR_CODE(92)

// Enumeration callbacks return the DirectDraw values: CANCEL stops the enumeration, OK asks for
// the next item.
#define D3DENUMRET_CANCEL DDENUMRET_CANCEL
#define D3DENUMRET_OK DDENUMRET_OK

// ---- Device description ----

#define D3DDD_COLORMODEL 0x00000001u
// Each D3DDD value is a bit of its own in D3DDEVICEDESC::dwFlags. D3DDD_MAXVERTEXCOUNT, for
// instance, vouches for dwMaxVertexCount, so test the bit before relying on the field.
#define D3DDD_DEVCAPS 0x00000002u
#define D3DDD_TRANSFORMCAPS 0x00000004u
#define D3DDD_LIGHTINGCAPS 0x00000008u
#define D3DDD_BCLIPPING 0x00000010u
#define D3DDD_DEVICERENDERBITDEPTH 0x00000020u
#define D3DDD_DEVICEZBUFFERBITDEPTH 0x00000040u
#define D3DDD_MAXBUFFERSIZE 0x00000080u
#define D3DDD_MAXVERTEXCOUNT 0x00000100u

// Bits of dwDevCaps; a device reports several at once, so test them with & and not with ==.
#define D3DDEVCAPS_FLOATTLVERTEX 0x00000001u
#define D3DDEVCAPS_DRAWPRIMTLVERTEX 0x00000002u
#define D3DDEVCAPS_TEXTUREVIDEOMEMORY 0x00000004u
#define D3DDEVCAPS_DRAWPRIMITIVES2 0x00000008u
#define D3DDEVCAPS_HWTRANSFORMANDLIGHT 0x00000010u

// dwFlags says which fields are valid: a device with dwFlags 0 has no hardware description.
typedef struct _D3DDEVICEDESC {
    // By DirectX convention the caller stores the structure's size here before passing it, which
    // tells the callee which layout it has been given. The same goes for the other structures that
    // begin with dwSize.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
    DWORD dwMaxBufferSize;
    DWORD dwMaxVertexCount;
    DWORD dwMinTextureWidth;
    DWORD dwMinTextureHeight;
    DWORD dwMaxTextureWidth;
    DWORD dwMaxTextureHeight;
    DWORD dwMaxTextureRepeat;
    DWORD dwMaxTextureAspectRatio;
    DWORD dwMaxAnisotropy;
    // Blend stages and simultaneous textures are separate limits: a stage can combine colours
    // without a texture of its own, so a device may offer more stages than textures.
    WORD wMaxTextureBlendStages;
    WORD wMaxSimultaneousTextures;
    DWORD dwMaxActiveLights;
    D3DVALUE dvGuardBandLeft;
    D3DVALUE dvGuardBandTop;
    D3DVALUE dvGuardBandRight;
    D3DVALUE dvGuardBandBottom;
    D3DVALUE dvExtentsAdjust;
} D3DDEVICEDESC, *LPD3DDEVICEDESC;

// These say which search fields count: D3DFDS_GUID makes guid a criterion and D3DFDS_HARDWARE
// makes bHardware one. A field whose flag is absent does not narrow the search.
#define D3DFDS_GUID 0x00000001u
#define D3DFDS_HARDWARE 0x00000002u

typedef struct _D3DFINDDEVICESEARCH {
    DWORD dwSize;
    DWORD dwFlags;
    BOOL bHardware;
    GUID guid;
} D3DFINDDEVICESEARCH, *LPD3DFINDDEVICESEARCH;

typedef struct _D3DFINDDEVICERESULT {
    DWORD dwSize;
    // The identifier of the device found, in the form CreateDevice takes as rclsid.
    GUID guid;
    D3DDEVICEDESC ddHwDesc;
    D3DDEVICEDESC ddSwDesc;
} D3DFINDDEVICERESULT, *LPD3DFINDDEVICERESULT;

typedef struct _D3DSTATS {
    DWORD dwSize;
    DWORD dwTrianglesDrawn;
    DWORD dwLinesDrawn;
    DWORD dwPointsDrawn;
    DWORD dwSpansDrawn;
    DWORD dwVerticesProcessed;
} D3DSTATS, *LPD3DSTATS;

// ---- Vertices ----

// Flexible vertex format bits; a vertex holds its parts in this order.
#define D3DFVF_XYZ 0x002u
#define D3DFVF_XYZRHW 0x004u
// XYZ and XYZRHW are alternatives, so compare the masked value instead of combining them:
// D3DFVF_TLVERTEX & 0x00E is 4, which is D3DFVF_XYZRHW.
#define D3DFVF_POSITION_MASK 0x00Eu
#define D3DFVF_NORMAL 0x010u
// Stands for the four unused bytes of D3DLVERTEX::dwReserved. Without this bit the colour would be
// looked for at offset 12, right after the position, instead of at offset 16.
#define D3DFVF_RESERVED1 0x020u
#define D3DFVF_DIFFUSE 0x040u
#define D3DFVF_SPECULAR 0x080u
// This field holds a number of coordinate sets, not flags: (format & 0xF00) >> 8 gives 2 for
// D3DFVF_TEX2. Joining TEX1 and TEX2 with | would therefore mean three sets.
#define D3DFVF_TEXCOUNT_MASK 0xF00u
#define D3DFVF_TEXCOUNT_SHIFT 8
#define D3DFVF_TEX0 0x000u
#define D3DFVF_TEX1 0x100u
#define D3DFVF_TEX2 0x200u
// 0x002 | 0x010 | 0x100 = 0x112: position 12 bytes, normal 12 and one coordinate pair 8, together
// the 32 bytes of D3DVERTEX.
#define D3DFVF_VERTEX (D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1)
// 0x002 | 0x020 | 0x040 | 0x080 | 0x100 = 0x1E2: position 12 bytes, reserved 4, two colours 8 and
// one coordinate pair 8, together 32.
#define D3DFVF_LVERTEX (D3DFVF_XYZ | D3DFVF_RESERVED1 | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1)
// 0x004 | 0x040 | 0x080 | 0x100 = 0x1C4: position with rhw 16 bytes, two colours 8 and one
// coordinate pair 8, together 32.
#define D3DFVF_TLVERTEX (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1)

// Untransformed, lit by the device.
typedef struct _D3DVERTEX {
    D3DVALUE x, y, z;
    D3DVALUE nx, ny, nz;
    D3DVALUE tu, tv;
} D3DVERTEX, *LPD3DVERTEX;
// The draw calls take an untyped pointer and a format but no stride. The structure must therefore
// be exactly as large as its format implies; any padding would shift every vertex after the first.
static_assert(sizeof(D3DVERTEX) == 32, "D3DVERTEX is 32 bytes");

// Untransformed, coloured by the caller.
typedef struct _D3DLVERTEX {
    D3DVALUE x, y, z;
    DWORD dwReserved;
    D3DCOLOR color;
    D3DCOLOR specular;
    D3DVALUE tu, tv;
} D3DLVERTEX, *LPD3DLVERTEX;
static_assert(sizeof(D3DLVERTEX) == 32, "D3DLVERTEX is 32 bytes");

// Pre-transformed: x and y in pixels of the viewport (y down), z in 0..1, rhw = 1 / w.
typedef struct _D3DTLVERTEX {
    D3DVALUE sx, sy, sz;
    // Still needed after the transform, for perspective-correct texturing: a vertex with w = 4
    // carries 0.25.
    D3DVALUE rhw;
    D3DCOLOR color;
    D3DCOLOR specular;
    D3DVALUE tu, tv;
} D3DTLVERTEX, *LPD3DTLVERTEX;
static_assert(sizeof(D3DTLVERTEX) == 32, "D3DTLVERTEX is 32 bytes");

// Part i of a vertex array lies at lpvData + i * dwStride: with a stride of 32, the entry for
// vertex 3 starts at byte 96.
typedef struct _D3DDP_PTRSTRIDE {
    LPVOID lpvData;
    DWORD dwStride;
} D3DDP_PTRSTRIDE;

// Sizes textureCoords below. The count field of a vertex format has room for values up to 15, but
// strided data has places for only 8 sets.
#define D3DDP_MAXTEXCOORD 8

// Each vertex part has its own pointer and stride, so the parts may sit in separate arrays or
// inside a larger structure. The format passed with the draw tells which entries are used.
typedef struct _D3DDRAWPRIMITIVESTRIDEDDATA {
    D3DDP_PTRSTRIDE position;
    D3DDP_PTRSTRIDE normal;
    D3DDP_PTRSTRIDE diffuse;
    D3DDP_PTRSTRIDE specular;
    D3DDP_PTRSTRIDE textureCoords[D3DDP_MAXTEXCOORD];
} D3DDRAWPRIMITIVESTRIDEDDATA, *LPD3DDRAWPRIMITIVESTRIDEDDATA;

// The type decides how many primitives a vertex count makes: 6 vertices are 3 lines as a line list
// and 5 as a line strip, 2 triangles as a triangle list and 4 as a strip or fan.
typedef enum _D3DPRIMITIVETYPE {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
} D3DPRIMITIVETYPE;

// Draw flags.
#define D3DDP_WAIT 0x00000001u
// A promise by the caller, in Direct3D, that the geometry needs no clipping because it lies inside
// the viewport.
#define D3DDP_DONOTCLIP 0x00000002u
#define D3DDP_DONOTUPDATEEXTENTS 0x00000004u
// Leaves lighting out of this one draw, without a change to the device's lighting state.
#define D3DDP_DONOTLIGHT 0x00000008u

// ---- Render states ----

typedef enum _D3DRENDERSTATETYPE {
    // Only the first value is written out and the rest count up from it, ending with
    // D3DRENDERSTATE_NORMALIZENORMALS = 49. Inserting a state in the middle renumbers every later
    // one, and a table indexed directly by state needs 50 slots.
    D3DRENDERSTATE_TEXTUREADDRESS = 1,
    D3DRENDERSTATE_TEXTUREPERSPECTIVE,
    D3DRENDERSTATE_ZENABLE,
    D3DRENDERSTATE_FILLMODE,
    D3DRENDERSTATE_SHADEMODE,
    D3DRENDERSTATE_ZWRITEENABLE,
    D3DRENDERSTATE_ALPHATESTENABLE,
    D3DRENDERSTATE_LASTPIXEL,
    D3DRENDERSTATE_TEXTUREMAG,
    D3DRENDERSTATE_TEXTUREMIN,
    D3DRENDERSTATE_SRCBLEND,
    D3DRENDERSTATE_DESTBLEND,
    D3DRENDERSTATE_TEXTUREMAPBLEND,
    D3DRENDERSTATE_CULLMODE,
    D3DRENDERSTATE_ZFUNC,
    // The reference for the alpha test: a pixel is kept when its alpha, compared by ALPHAFUNC with
    // this value, passes.
    D3DRENDERSTATE_ALPHAREF,
    D3DRENDERSTATE_ALPHAFUNC,
    D3DRENDERSTATE_DITHERENABLE,
    D3DRENDERSTATE_ALPHABLENDENABLE,
    D3DRENDERSTATE_FOGENABLE,
    D3DRENDERSTATE_SPECULARENABLE,
    D3DRENDERSTATE_STIPPLEDALPHA,
    D3DRENDERSTATE_FOGCOLOR,
    D3DRENDERSTATE_FOGTABLEMODE,
    // SetRenderState takes a DWORD, so Direct3D passes fractional states such as this one as the
    // bits of a float: 1.0f goes in as 0x3F800000, not as the integer 1.
    D3DRENDERSTATE_FOGSTART,
    D3DRENDERSTATE_FOGEND,
    D3DRENDERSTATE_FOGDENSITY,
    D3DRENDERSTATE_EDGEANTIALIAS,
    D3DRENDERSTATE_COLORKEYENABLE,
    D3DRENDERSTATE_ZBIAS,
    D3DRENDERSTATE_RANGEFOGENABLE,
    D3DRENDERSTATE_STENCILENABLE,
    // The next three states choose the stencil update for three outcomes: the stencil test fails,
    // it passes but the depth test fails, or both pass.
    D3DRENDERSTATE_STENCILFAIL,
    D3DRENDERSTATE_STENCILZFAIL,
    D3DRENDERSTATE_STENCILPASS,
    D3DRENDERSTATE_STENCILFUNC,
    D3DRENDERSTATE_STENCILREF,
    // Applied to both sides before the stencil comparison: with mask 3, a reference of 5 is
    // compared as 1. STENCILWRITEMASK limits only which bits are written.
    D3DRENDERSTATE_STENCILMASK,
    D3DRENDERSTATE_STENCILWRITEMASK,
    // The constant colour that a texture stage reads through D3DTA_TFACTOR.
    D3DRENDERSTATE_TEXTUREFACTOR,
    D3DRENDERSTATE_TEXTUREADDRESSU,
    D3DRENDERSTATE_TEXTUREADDRESSV,
    D3DRENDERSTATE_WRAP0,
    D3DRENDERSTATE_WRAP1,
    D3DRENDERSTATE_CLIPPING,
    D3DRENDERSTATE_LIGHTING,
    D3DRENDERSTATE_AMBIENT,
    D3DRENDERSTATE_COLORVERTEX,
    D3DRENDERSTATE_NORMALIZENORMALS,
} D3DRENDERSTATETYPE;

// The value names the winding that is dropped, not the one that is kept: D3DCULL_CCW removes
// triangles whose vertices run counterclockwise on screen.
typedef enum _D3DCULL { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 } D3DCULL;

// The pixel written is source * SRCBLEND factor + destination * DESTBLEND factor. With SRCALPHA
// and INVSRCALPHA, alpha 0.25, source 200 and destination 100 give 50 + 75 = 125.
typedef enum _D3DBLEND {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    // For the colour channels the factor is the smaller of source alpha and 1 - destination alpha:
    // 0.8 and 0.5 give 0.5.
    D3DBLEND_SRCALPHASAT = 11,
} D3DBLEND;

// In a depth test the new value stands on the left and the stored one on the right. A pixel at the
// same depth passes LESSEQUAL but not LESS, which matters when the same geometry is drawn in
// several passes.
typedef enum _D3DCMPFUNC {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
} D3DCMPFUNC;

// What happens to coordinates outside 0..1: 1.25 becomes 0.25 with WRAP, 0.75 with MIRROR and 1
// with CLAMP, while BORDER gives the border colour.
typedef enum _D3DTEXTUREADDRESS {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
} D3DTEXTUREADDRESS;

// Filters of the render states TEXTUREMAG and TEXTUREMIN.
typedef enum _D3DTEXTUREFILTER {
    D3DFILTER_NEAREST = 1,
    D3DFILTER_LINEAR = 2,
    D3DFILTER_MIPNEAREST = 3,
    D3DFILTER_MIPLINEAR = 4,
    D3DFILTER_LINEARMIPNEAREST = 5,
    D3DFILTER_LINEARMIPLINEAR = 6,
} D3DTEXTUREFILTER;

// In Direct3D, flat shading takes a triangle's colour from its first vertex, while Gouraud shading
// interpolates between all three, so vertex order matters for flat triangles.
typedef enum _D3DSHADEMODE { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2, D3DSHADE_PHONG = 3 } D3DSHADEMODE;
typedef enum _D3DFILLMODE { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 } D3DFILLMODE;
typedef enum _D3DZBUFFERTYPE { D3DZB_FALSE = 0, D3DZB_TRUE = 1 } D3DZBUFFERTYPE;

// ---- Texture stage states ----

typedef enum _D3DTEXTURESTAGESTATETYPE {
    // Colour and alpha each have an operation and two arguments of their own, so one stage can
    // modulate colour while it merely selects an alpha. The unnumbered values count up from here.
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1,
    D3DTSS_COLORARG2,
    D3DTSS_ALPHAOP,
    D3DTSS_ALPHAARG1,
    D3DTSS_ALPHAARG2,
    // Chooses which coordinate set of the vertex the stage reads, counted from 0. Two stages can
    // share set 0, so a second texture does not by itself need a second set.
    D3DTSS_TEXCOORDINDEX,
    D3DTSS_ADDRESS,
    D3DTSS_ADDRESSU,
    D3DTSS_ADDRESSV,
    D3DTSS_BORDERCOLOR,
    D3DTSS_MAGFILTER,
    D3DTSS_MINFILTER,
    D3DTSS_MIPFILTER,
    D3DTSS_MIPMAPLODBIAS,
    D3DTSS_MAXMIPLEVEL,
    D3DTSS_MAXANISOTROPY,
} D3DTEXTURESTAGESTATETYPE;

// Two stages are available.
#define D3DTEXTURESTAGES 2

typedef enum _D3DTEXTUREOP {
    // Ends the chain when used as the colour operation: in Direct3D this stage and the ones after
    // it are then left out.
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    // Results are limited to 0..1: arguments 0.5 and 0.75 give 0.375 with MODULATE, 0.75 with
    // MODULATE2X, and 1 with MODULATE4X instead of 1.5.
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    // Adds the arguments and takes away 0.5, so an argument can darken as well as brighten: 0.5
    // and 0.75 give 0.75.
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_SUBTRACT = 9,
    // The blend operations compute arg1 * a + arg2 * (1 - a) and differ in where a comes from.
    // With a = 0.25, arguments 0.8 and 0.4 give 0.2 + 0.3 = 0.5.
    D3DTOP_BLENDDIFFUSEALPHA = 10,
    D3DTOP_BLENDTEXTUREALPHA = 11,
    D3DTOP_BLENDCURRENTALPHA = 12,
} D3DTEXTUREOP;

// Stage arguments; a stage without a texture reads D3DTA_TEXTURE as opaque white.
#define D3DTA_SELECTMASK 0x0000000Fu
// The low four bits are a number, not flags: D3DTA_TEXTURE (3) is not DIFFUSE combined with
// CURRENT. Take the source out with D3DTA_SELECTMASK before comparing.
#define D3DTA_DIFFUSE 0x00000001u
// The result of the previous stage, which is how stages are chained; in stage 0 it means the
// diffuse colour.
#define D3DTA_CURRENT 0x00000002u
#define D3DTA_TEXTURE 0x00000003u
#define D3DTA_TFACTOR 0x00000004u
#define D3DTA_SPECULAR 0x00000005u
// This bit and the next modify the chosen source and are joined to it with |: 0x13 is one minus
// the texture colour.
#define D3DTA_COMPLEMENT 0x00000010u
#define D3DTA_ALPHAREPLICATE 0x00000020u

typedef enum _D3DTEXTUREMAGFILTER { D3DTFG_POINT = 1, D3DTFG_LINEAR = 2 } D3DTEXTUREMAGFILTER;
typedef enum _D3DTEXTUREMINFILTER { D3DTFN_POINT = 1, D3DTFN_LINEAR = 2 } D3DTEXTUREMINFILTER;
// The numbers do not match the two enums above: 2 is LINEAR there but POINT here, so a constant of
// the wrong kind compiles as a DWORD and selects another filter.
typedef enum _D3DTEXTUREMIPFILTER { D3DTFP_NONE = 1, D3DTFP_POINT = 2, D3DTFP_LINEAR = 3 } D3DTEXTUREMIPFILTER;

// ---- Transforms and light states ----

typedef enum _D3DTRANSFORMSTATETYPE {
    // Direct3D treats positions as row vectors and applies world, then view, then projection.
    // Vertices in an XYZRHW format skip all three.
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3,
} D3DTRANSFORMSTATETYPE;

// D3DLIGHTSTATE_MATERIAL takes a material handle; 0 means no material, and lit geometry is then
// lit as a white material (diffuse and ambient 1).
typedef enum _D3DLIGHTSTATETYPE {
    D3DLIGHTSTATE_MATERIAL = 1,
    // Ambient, fog and vertex-colour settings have names among the render states too, but with
    // other numbers: ambient is 2 here and 47 there. Each constant belongs to its own setter.
    D3DLIGHTSTATE_AMBIENT = 2,
    D3DLIGHTSTATE_COLORMODEL = 3,
    D3DLIGHTSTATE_FOGMODE = 4,
    D3DLIGHTSTATE_FOGSTART = 5,
    D3DLIGHTSTATE_FOGEND = 6,
    D3DLIGHTSTATE_FOGDENSITY = 7,
    D3DLIGHTSTATE_COLORVERTEX = 8,
} D3DLIGHTSTATETYPE;

// Values for D3DLIGHTSTATE_COLORMODEL.
#define D3DCOLOR_MONO 1
#define D3DCOLOR_RGB 2

// ---- Lights, materials, viewports ----

typedef enum _D3DLIGHTTYPE {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
    D3DLIGHT_PARALLELPOINT = 4,
} D3DLIGHTTYPE;

// Belongs in D3DLIGHT2::dwFlags; a light without this bit is switched off, so a zeroed structure
// needs it set.
#define D3DLIGHT_ACTIVE 0x00000001u
#define D3DLIGHT_NO_SPECULAR 0x00000002u

// dvDirection is the direction the light travels, in world space.
typedef struct _D3DLIGHT2 {
    DWORD dwSize;
    D3DLIGHTTYPE dltType;
    D3DCOLORVALUE dcvColor;
    D3DVECTOR dvPosition;
    D3DVECTOR dvDirection;
    D3DVALUE dvRange;
    D3DVALUE dvFalloff;
    D3DVALUE dvAttenuation0;
    D3DVALUE dvAttenuation1;
    D3DVALUE dvAttenuation2;
    // For spotlights only, in radians: theta is the full angle of the bright inner cone and phi
    // that of the outer cone. A phi of pi / 2 reaches 45 degrees to each side of the axis.
    D3DVALUE dvTheta;
    D3DVALUE dvPhi;
    DWORD dwFlags;
} D3DLIGHT2, *LPD3DLIGHT2;

typedef struct _D3DMATERIAL {
    DWORD dwSize;
    D3DCOLORVALUE diffuse;
    D3DCOLORVALUE ambient;
    D3DCOLORVALUE specular;
    D3DCOLORVALUE emissive;
    // The specular exponent: higher values make a smaller, sharper highlight.
    D3DVALUE power;
    D3DTEXTUREHANDLE hTexture;
    DWORD dwRampSize;
} D3DMATERIAL, *LPD3DMATERIAL;
// The size field 4, four colours of 16 bytes each, and power, texture handle and ramp size at 4
// each: 4 + 64 + 12 = 80.
static_assert(sizeof(D3DMATERIAL) == 80, "D3DMATERIAL is 80 bytes");

// A viewport in pixels of the render target plus its clip-space window (the game always uses
// x -1, y 1, width 2, height 2, depth 0..1).
typedef struct _D3DVIEWPORT2 {
    DWORD dwSize;
    DWORD dwX;
    DWORD dwY;
    DWORD dwWidth;
    DWORD dwHeight;
    // The clip window is stretched over the pixel rectangle. With x -1 and width 2 on a 640-pixel
    // viewport, clip x 0 lands (0 + 1) / 2 * 640 = 320 pixels from dwX. dvClipY is the top edge,
    // as pixel rows run downwards.
    D3DVALUE dvClipX;
    D3DVALUE dvClipY;
    D3DVALUE dvClipWidth;
    D3DVALUE dvClipHeight;
    D3DVALUE dvMinZ;
    D3DVALUE dvMaxZ;
} D3DVIEWPORT2, *LPD3DVIEWPORT2;

// Rectangle in pixels of the render target: x1, y1 inclusive, x2, y2 exclusive.
typedef struct _D3DRECT {
    // Width is x2 - x1 with no added 1: a rectangle from 0 to 640 covers columns 0 to 639.
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
} D3DRECT, *LPD3DRECT;

// Clear2 uses the colour, depth and stencil arguments only for the bits given: 0x1 | 0x2 = 0x3
// clears colour and depth and leaves the stencil alone.
#define D3DCLEAR_TARGET 0x00000001u
#define D3DCLEAR_ZBUFFER 0x00000002u
#define D3DCLEAR_STENCIL 0x00000004u

typedef struct _D3DCLIPSTATUS {
    DWORD dwFlags;
    DWORD dwStatus;
    D3DVALUE minx, maxx;
    D3DVALUE miny, maxy;
    D3DVALUE minz, maxz;
} D3DCLIPSTATUS, *LPD3DCLIPSTATUS;

typedef struct _D3DVERTEXBUFFERDESC {
    DWORD dwSize;
    DWORD dwCaps;
    // Fixed for the whole buffer, which is why DrawPrimitiveVB takes no format. 100 vertices of
    // D3DFVF_TLVERTEX need 100 * 32 = 3200 bytes.
    DWORD dwFVF;
    DWORD dwNumVertices;
} D3DVERTEXBUFFERDESC, *LPD3DVERTEXBUFFERDESC;

// NextViewport flags.
#define D3DNEXT_NEXT 0x00000001u
// HEAD and TAIL start from an end of the device's viewport list, so unlike NEXT they need no
// reference viewport.
#define D3DNEXT_HEAD 0x00000002u
#define D3DNEXT_TAIL 0x00000004u

// ---- Interfaces ----

struct IDirect3D3;
// Declared ahead because the interfaces name each other: IDirect3D3 creates devices, and a device
// gives back its IDirect3D3.
struct IDirect3DDevice3;
struct IDirect3DLight;
struct IDirect3DMaterial3;
struct IDirect3DTexture2;
struct IDirect3DVertexBuffer;
struct IDirect3DViewport3;

// Device enumeration: device GUID, description, name, hardware and software descriptions, context.
typedef HRESULT(CALLBACK* LPD3DENUMDEVICESCALLBACK)(GUID* lpGuid, LPSTR lpDeviceDescription, LPSTR lpDeviceName,
                                                   LPD3DDEVICEDESC lpHWDesc, LPD3DDEVICEDESC lpHELDesc,
                                                   LPVOID lpContext);
// Texture and depth format enumeration.
typedef HRESULT(CALLBACK* LPD3DENUMPIXELFORMATSCALLBACK)(LPDDPIXELFORMAT lpFormat, LPVOID lpContext);

// The factory for the other objects. By COM rules an interface returned through an out pointer
// carries a reference, which the caller gives up with Release.
struct IDirect3D3 : IUnknown {
    virtual HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK lpCallback, LPVOID lpContext) = 0;
    virtual HRESULT CreateLight(IDirect3DLight** lplpLight, IUnknown* pUnkOuter) = 0;
    virtual HRESULT CreateMaterial(IDirect3DMaterial3** lplpMaterial, IUnknown* pUnkOuter) = 0;
    virtual HRESULT CreateViewport(IDirect3DViewport3** lplpViewport, IUnknown* pUnkOuter) = 0;
    virtual HRESULT FindDevice(LPD3DFINDDEVICESEARCH lpSearch, LPD3DFINDDEVICERESULT lpResult) = 0;
    // Direct3D expects a depth buffer to be attached to the render target before this call, not
    // after it.
    virtual HRESULT CreateDevice(REFCLSID rclsid, IDirectDrawSurface4* lpRenderTarget, IDirect3DDevice3** lplpDevice,
                                 IUnknown* pUnkOuter) = 0;
    virtual HRESULT CreateVertexBuffer(LPD3DVERTEXBUFFERDESC lpDesc, IDirect3DVertexBuffer** lplpBuffer,
                                       DWORD dwFlags, IUnknown* pUnkOuter) = 0;
    // Takes a device class instead of a device, so a depth format can be chosen before the device
    // exists.
    virtual HRESULT EnumZBufferFormats(REFCLSID riidDevice, LPD3DENUMPIXELFORMATSCALLBACK lpCallback,
                                       LPVOID lpContext) = 0;
    virtual HRESULT EvictManagedTextures() = 0;
};
typedef IDirect3D3* LPDIRECT3D3;

struct IDirect3DDevice3 : IUnknown {
    virtual HRESULT GetCaps(LPD3DDEVICEDESC lpHWDesc, LPD3DDEVICEDESC lpHELDesc) = 0;
    virtual HRESULT GetStats(LPD3DSTATS lpStats) = 0;
    // In Direct3D a viewport has to be added to the device before it can be made current or given
    // its data with SetViewport2.
    virtual HRESULT AddViewport(IDirect3DViewport3* lpViewport) = 0;
    virtual HRESULT DeleteViewport(IDirect3DViewport3* lpViewport) = 0;
    virtual HRESULT NextViewport(IDirect3DViewport3* lpReference, IDirect3DViewport3** lplpViewport, DWORD dwFlags) = 0;
    virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK lpCallback, LPVOID lpContext) = 0;
    // Drawing goes between BeginScene and EndScene, and the pairs do not nest.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT GetDirect3D(IDirect3D3** lplpD3D) = 0;
    virtual HRESULT SetCurrentViewport(IDirect3DViewport3* lpViewport) = 0;
    virtual HRESULT GetCurrentViewport(IDirect3DViewport3** lplpViewport) = 0;
    virtual HRESULT SetRenderTarget(IDirectDrawSurface4* lpSurface, DWORD dwFlags) = 0;
    virtual HRESULT GetRenderTarget(IDirectDrawSurface4** lplpSurface) = 0;
    // Begin, then one Vertex call per vertex, then End, describes a primitive piece by piece;
    // BeginIndexed takes the vertices at once and is followed by Index calls.
    virtual HRESULT Begin(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, DWORD dwFlags) = 0;
    virtual HRESULT BeginIndexed(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPVOID lpVertices,
                                 DWORD dwNumVertices, DWORD dwFlags) = 0;
    virtual HRESULT Vertex(LPVOID lpVertex) = 0;
    virtual HRESULT Index(WORD wIndex) = 0;
    virtual HRESULT End(DWORD dwFlags) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD lpValue) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD dwValue) = 0;
    virtual HRESULT GetLightState(D3DLIGHTSTATETYPE state, LPDWORD lpValue) = 0;
    virtual HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD dwValue) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX lpMatrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX lpMatrix) = 0;
    virtual HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX lpMatrix) = 0;
    // dwVertexCount counts vertices, not primitives: 12 with D3DPT_TRIANGLELIST draws 4 triangles.
    // The distance between vertices follows from the format.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPVOID lpVertices,
                                  DWORD dwVertexCount, DWORD dwFlags) = 0;
    // The two counts are independent: a rectangle as a triangle list has 4 vertices and 6 indices,
    // such as 0, 1, 2, 0, 2, 3. Each index must be below dwVertexCount.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPVOID lpVertices,
                                         DWORD dwVertexCount, LPWORD lpIndices, DWORD dwIndexCount,
                                         DWORD dwFlags) = 0;
    virtual HRESULT SetClipStatus(LPD3DCLIPSTATUS lpStatus) = 0;
    virtual HRESULT GetClipStatus(LPD3DCLIPSTATUS lpStatus) = 0;
    virtual HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc,
                                         LPD3DDRAWPRIMITIVESTRIDEDDATA lpData, DWORD dwVertexCount,
                                         DWORD dwFlags) = 0;
    virtual HRESULT DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc,
                                                LPD3DDRAWPRIMITIVESTRIDEDDATA lpData, DWORD dwVertexCount,
                                                LPWORD lpIndices, DWORD dwIndexCount, DWORD dwFlags) = 0;
    virtual HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* lpBuffer, DWORD dwStartVertex,
                                    DWORD dwNumVertices, DWORD dwFlags) = 0;
    virtual HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* lpBuffer, LPWORD lpIndices,
                                           DWORD dwIndexCount, DWORD dwFlags) = 0;
    // The centres, radii and results are parallel arrays, each with room for dwNumSpheres entries.
    virtual HRESULT ComputeSphereVisibility(LPD3DVECTOR lpCenters, LPD3DVALUE lpRadii, DWORD dwNumSpheres,
                                            DWORD dwFlags, LPDWORD lpResults) = 0;
    virtual HRESULT GetTexture(DWORD dwStage, IDirect3DTexture2** lplpTexture) = 0;
    // Stages count from 0, so with D3DTEXTURESTAGES at 2 the valid ones are 0 and 1. A null
    // texture empties the stage.
    virtual HRESULT SetTexture(DWORD dwStage, IDirect3DTexture2* lpTexture) = 0;
    virtual HRESULT GetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, LPDWORD lpValue) = 0;
    virtual HRESULT SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, DWORD dwValue) = 0;
    // Asks whether the present stage settings can be drawn together and in how many passes, so
    // call it after they are set.
    virtual HRESULT ValidateDevice(LPDWORD lpPasses) = 0;
};
typedef IDirect3DDevice3* LPDIRECT3DDEVICE3;

struct IDirect3DViewport3 : IUnknown {
    virtual HRESULT GetViewport2(LPD3DVIEWPORT2 lpData) = 0;
    virtual HRESULT SetViewport2(LPD3DVIEWPORT2 lpData) = 0;
    // Lights are attached to a viewport, not to the device, and a light belongs to one viewport at
    // a time; take it out with DeleteLight before moving it.
    virtual HRESULT AddLight(IDirect3DLight* lpLight) = 0;
    virtual HRESULT DeleteLight(IDirect3DLight* lpLight) = 0;
    // Clears rectangles of the device's render target (clipped to the viewport).
    virtual HRESULT Clear2(DWORD dwCount, LPD3DRECT lpRects, DWORD dwFlags, D3DCOLOR dwColor, D3DVALUE dvZ,
                           DWORD dwStencil) = 0;
};
typedef IDirect3DViewport3* LPDIRECT3DVIEWPORT3;

// A material takes effect through its handle: fill it with SetMaterial, get the handle for the
// device, then pass that to SetLightState with D3DLIGHTSTATE_MATERIAL.
struct IDirect3DMaterial3 : IUnknown {
    virtual HRESULT SetMaterial(LPD3DMATERIAL lpMaterial) = 0;
    virtual HRESULT GetMaterial(LPD3DMATERIAL lpMaterial) = 0;
    // A small non-zero integer naming the material on that device.
    virtual HRESULT GetHandle(IDirect3DDevice3* lpDevice, D3DMATERIALHANDLE* lpHandle) = 0;
};
typedef IDirect3DMaterial3* LPDIRECT3DMATERIAL3;

struct IDirect3DLight : IUnknown {
    virtual HRESULT SetLight(LPD3DLIGHT2 lpLight) = 0;
    virtual HRESULT GetLight(LPD3DLIGHT2 lpLight) = 0;
};
typedef IDirect3DLight* LPDIRECT3DLIGHT;

// In DirectX a texture is another face of a DirectDraw surface, obtained from it with
// QueryInterface and IID_IDirect3DTexture2.
struct IDirect3DTexture2 : IUnknown {
    virtual HRESULT GetHandle(IDirect3DDevice3* lpDevice, D3DTEXTUREHANDLE* lpHandle) = 0;
    // Copies the source texture's pixels into this one (same size and format).
    virtual HRESULT Load(IDirect3DTexture2* lpSource) = 0;
};
typedef IDirect3DTexture2* LPDIRECT3DTEXTURE2;

struct IDirect3DVertexBuffer : IUnknown {
    // The pointer is valid until Unlock, which must come before the buffer is drawn from.
    virtual HRESULT Lock(DWORD dwFlags, LPVOID* lplpData, LPDWORD lpSize) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetVertexBufferDesc(LPD3DVERTEXBUFFERDESC lpDesc) = 0;
};
typedef IDirect3DVertexBuffer* LPDIRECT3DVERTEXBUFFER;

// ---- Identifiers (our own values) ----

inline constexpr IID IID_IDirect3D3 = {0x6b3e1a02, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x00, 0x03}};
// QueryInterface tells interfaces apart by the whole value. These differ only in their last two
// bytes, so a new one must not repeat a pair already used.
inline constexpr IID IID_IDirect3DDevice3 = {
    0x6b3e1a02, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x01, 0x03}};
inline constexpr IID IID_IDirect3DTexture2 = {
    0x6b3e1a02, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x02, 0x02}};
inline constexpr IID IID_IDirect3DViewport3 = {
    0x6b3e1a02, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x03, 0x03}};
inline constexpr IID IID_IDirect3DMaterial3 = {
    0x6b3e1a02, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x04, 0x03}};
inline constexpr IID IID_IDirect3DLight = {0x6b3e1a02, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x05, 0x01}};

// Devices.
inline constexpr IID IID_IDirect3DNullDevice = {
    0x6b3e1a03, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x00, 0x00}};
// The device identifiers are passed to CreateDevice as rclsid; IID and CLSID are both GUIDs, so
// the type fits. In Direct3D, RGB is the software rasterizer and HAL the hardware device.
inline constexpr IID IID_IDirect3DRGBDevice = {
    0x6b3e1a03, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x00, 0x01}};
inline constexpr IID IID_IDirect3DHALDevice = {
    0x6b3e1a03, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x00, 0x02}};
