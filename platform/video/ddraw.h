// DirectDraw 7 object model over SDL2 and OpenGL: result codes, surface descriptions, capabilities and
// the IDirectDraw7 / IDirectDrawSurface7 / IDirectDrawClipper interfaces, with our own values for the
// subset the renderer uses. Surfaces keep their pixels in system memory; the screen surfaces stand for
// the window's GL framebuffer (see d3d7.h for the device).
#pragma once

#include "platform/window/win32.h"

#include <cstdint>

// Gives rendering code the DirectDraw 7 vocabulary: constants, plain description structs and
// abstract interfaces. A caller gets an IDirectDraw7 from DirectDrawCreateEx, sets the cooperative
// level, then describes a surface in a DDSURFACEDESC2 and passes it to CreateSurface. The same
// struct type carries answers back from GetSurfaceDesc, Lock and the mode enumeration, and its
// dwFlags word tells which other fields count. The interface methods declared here report through
// an HRESULT and hand objects back through pointer parameters, so the result has to be looked at
// before the object is used.
constexpr HRESULT DD_OK = S_OK;
// Callback answers, not results: DDENUMRET_CANCEL is 0, the same number as DD_OK, so an
// enumeration callback that returns DD_OK is asking to stop.
constexpr HRESULT DDENUMRET_CANCEL = 0;
constexpr HRESULT DDENUMRET_OK = 1;

// DirectDraw results: our own numbering in one block.
constexpr HRESULT MakeDDResult(uint32_t code) {
    // The set top bit marks a failure by the HRESULT convention, and the low 16 bits carry the
    // code. The code must stay below 0x10000, or the OR would disturb the block's prefix. Code 35
    // is 0x23, so DDERR_LOCKEDSURFACES becomes 0x8A7D0023.
    return static_cast<HRESULT>(0x8A7D0000u | code);
}
// These five are aliases of general COM codes and lie outside the numbered block. A switch that
// lists both an alias and its COM name, such as DDERR_UNSUPPORTED and E_NOTIMPL, has a duplicate
// case and does not compile.
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_NOTINITIALIZED = CO_E_NOTINITIALIZED;
// The block runs from 1 to 112 without a gap or a repeat. Reusing a number for a new code would
// make two different errors compare equal.
constexpr HRESULT DDERR_ALREADYINITIALIZED = MakeDDResult(1);
constexpr HRESULT DDERR_BLTFASTCANTCLIP = MakeDDResult(2);
constexpr HRESULT DDERR_CANNOTATTACHSURFACE = MakeDDResult(3);
constexpr HRESULT DDERR_CANNOTDETACHSURFACE = MakeDDResult(4);
constexpr HRESULT DDERR_CANTCREATEDC = MakeDDResult(5);
constexpr HRESULT DDERR_CANTDUPLICATE = MakeDDResult(6);
constexpr HRESULT DDERR_CANTLOCKSURFACE = MakeDDResult(7);
constexpr HRESULT DDERR_CANTPAGELOCK = MakeDDResult(8);
constexpr HRESULT DDERR_CANTPAGEUNLOCK = MakeDDResult(9);
constexpr HRESULT DDERR_CLIPPERISUSINGHWND = MakeDDResult(10);
constexpr HRESULT DDERR_COLORKEYNOTSET = MakeDDResult(11);
constexpr HRESULT DDERR_CURRENTLYNOTAVAIL = MakeDDResult(12);
constexpr HRESULT DDERR_DDSCAPSCOMPLEXREQUIRED = MakeDDResult(13);
constexpr HRESULT DDERR_DCALREADYCREATED = MakeDDResult(14);
constexpr HRESULT DDERR_DEVICEDOESNTOWNSURFACE = MakeDDResult(15);
constexpr HRESULT DDERR_DIRECTDRAWALREADYCREATED = MakeDDResult(16);
constexpr HRESULT DDERR_EXCEPTION = MakeDDResult(17);
constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = MakeDDResult(18);
constexpr HRESULT DDERR_EXPIRED = MakeDDResult(19);
constexpr HRESULT DDERR_HEIGHTALIGN = MakeDDResult(20);
constexpr HRESULT DDERR_HWNDALREADYSET = MakeDDResult(21);
constexpr HRESULT DDERR_HWNDSUBCLASSED = MakeDDResult(22);
constexpr HRESULT DDERR_IMPLICITLYCREATED = MakeDDResult(23);
constexpr HRESULT DDERR_INCOMPATIBLEPRIMARY = MakeDDResult(24);
constexpr HRESULT DDERR_INVALIDCAPS = MakeDDResult(25);
constexpr HRESULT DDERR_INVALIDCLIPLIST = MakeDDResult(26);
constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = MakeDDResult(27);
constexpr HRESULT DDERR_INVALIDMODE = MakeDDResult(28);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDResult(29);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDDResult(30);
constexpr HRESULT DDERR_INVALIDPOSITION = MakeDDResult(31);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDResult(32);
constexpr HRESULT DDERR_INVALIDSTREAM = MakeDDResult(33);
constexpr HRESULT DDERR_INVALIDSURFACETYPE = MakeDDResult(34);
constexpr HRESULT DDERR_LOCKEDSURFACES = MakeDDResult(35);
constexpr HRESULT DDERR_MOREDATA = MakeDDResult(36);
constexpr HRESULT DDERR_NEWMODE = MakeDDResult(37);
constexpr HRESULT DDERR_NO3D = MakeDDResult(38);
constexpr HRESULT DDERR_NOALPHAHW = MakeDDResult(39);
constexpr HRESULT DDERR_NOBLTHW = MakeDDResult(40);
constexpr HRESULT DDERR_NOCLIPLIST = MakeDDResult(41);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = MakeDDResult(42);
constexpr HRESULT DDERR_NOCOLORCONVHW = MakeDDResult(43);
constexpr HRESULT DDERR_NOCOLORKEY = MakeDDResult(44);
constexpr HRESULT DDERR_NOCOLORKEYHW = MakeDDResult(45);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MakeDDResult(46);
constexpr HRESULT DDERR_NODC = MakeDDResult(47);
constexpr HRESULT DDERR_NODDROPSHW = MakeDDResult(48);
constexpr HRESULT DDERR_NODIRECTDRAWHW = MakeDDResult(49);
constexpr HRESULT DDERR_NODIRECTDRAWSUPPORT = MakeDDResult(50);
constexpr HRESULT DDERR_NODRIVERSUPPORT = MakeDDResult(51);
constexpr HRESULT DDERR_NOEMULATION = MakeDDResult(52);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDResult(53);
constexpr HRESULT DDERR_NOFLIPHW = MakeDDResult(54);
constexpr HRESULT DDERR_NOFOCUSWINDOW = MakeDDResult(55);
constexpr HRESULT DDERR_NOGDI = MakeDDResult(56);
constexpr HRESULT DDERR_NOHWND = MakeDDResult(57);
constexpr HRESULT DDERR_NOMIPMAPHW = MakeDDResult(58);
constexpr HRESULT DDERR_NOMIRRORHW = MakeDDResult(59);
constexpr HRESULT DDERR_NOMONITORINFORMATION = MakeDDResult(60);
constexpr HRESULT DDERR_NONONLOCALVIDMEM = MakeDDResult(61);
constexpr HRESULT DDERR_NOOPTIMIZEHW = MakeDDResult(62);
constexpr HRESULT DDERR_NOOVERLAYDEST = MakeDDResult(63);
constexpr HRESULT DDERR_NOOVERLAYHW = MakeDDResult(64);
constexpr HRESULT DDERR_NOPALETTEATTACHED = MakeDDResult(65);
constexpr HRESULT DDERR_NOPALETTEHW = MakeDDResult(66);
constexpr HRESULT DDERR_NORASTEROPHW = MakeDDResult(67);
constexpr HRESULT DDERR_NOROTATIONHW = MakeDDResult(68);
constexpr HRESULT DDERR_NOSTEREOHARDWARE = MakeDDResult(69);
constexpr HRESULT DDERR_NOSTRETCHHW = MakeDDResult(70);
constexpr HRESULT DDERR_NOSURFACELEFT = MakeDDResult(71);
constexpr HRESULT DDERR_NOT4BITCOLOR = MakeDDResult(72);
constexpr HRESULT DDERR_NOT4BITCOLORINDEX = MakeDDResult(73);
constexpr HRESULT DDERR_NOT8BITCOLOR = MakeDDResult(74);
constexpr HRESULT DDERR_NOTAOVERLAYSURFACE = MakeDDResult(75);
constexpr HRESULT DDERR_NOTEXTUREHW = MakeDDResult(76);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDDResult(77);
constexpr HRESULT DDERR_NOTFOUND = MakeDDResult(78);
constexpr HRESULT DDERR_NOTLOADED = MakeDDResult(79);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDResult(80);
constexpr HRESULT DDERR_NOTPAGELOCKED = MakeDDResult(81);
constexpr HRESULT DDERR_NOTPALETTIZED = MakeDDResult(82);
constexpr HRESULT DDERR_NOVSYNCHW = MakeDDResult(83);
constexpr HRESULT DDERR_NOZBUFFERHW = MakeDDResult(84);
constexpr HRESULT DDERR_NOZOVERLAYHW = MakeDDResult(85);
constexpr HRESULT DDERR_OUTOFCAPS = MakeDDResult(86);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MakeDDResult(87);
constexpr HRESULT DDERR_OVERLAPPINGRECTS = MakeDDResult(88);
constexpr HRESULT DDERR_OVERLAYCANTCLIP = MakeDDResult(89);
constexpr HRESULT DDERR_OVERLAYCOLORKEYONLYONEACTIVE = MakeDDResult(90);
constexpr HRESULT DDERR_OVERLAYNOTVISIBLE = MakeDDResult(91);
constexpr HRESULT DDERR_PALETTEBUSY = MakeDDResult(92);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDDResult(93);
constexpr HRESULT DDERR_REGIONTOOSMALL = MakeDDResult(94);
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = MakeDDResult(95);
constexpr HRESULT DDERR_SURFACEALREADYDEPENDENT = MakeDDResult(96);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDResult(97);
constexpr HRESULT DDERR_SURFACEISOBSCURED = MakeDDResult(98);
constexpr HRESULT DDERR_SURFACELOST = MakeDDResult(99);
constexpr HRESULT DDERR_SURFACENOTATTACHED = MakeDDResult(100);
constexpr HRESULT DDERR_TESTFINISHED = MakeDDResult(101);
constexpr HRESULT DDERR_TOOBIGHEIGHT = MakeDDResult(102);
constexpr HRESULT DDERR_TOOBIGSIZE = MakeDDResult(103);
constexpr HRESULT DDERR_TOOBIGWIDTH = MakeDDResult(104);
constexpr HRESULT DDERR_UNSUPPORTEDFORMAT = MakeDDResult(105);
constexpr HRESULT DDERR_UNSUPPORTEDMASK = MakeDDResult(106);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = MakeDDResult(107);
constexpr HRESULT DDERR_VERTICALBLANKINPROGRESS = MakeDDResult(108);
constexpr HRESULT DDERR_VIDEONOTACTIVE = MakeDDResult(109);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDResult(110);
constexpr HRESULT DDERR_WRONGMODE = MakeDDResult(111);
constexpr HRESULT DDERR_XALIGN = MakeDDResult(112);

// Interface identifiers.
inline constexpr GUID IID_IDirectDraw7{0x51d4a7e0, 0x0d01, 0x4c71, {0x9a, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07}};
// Differs from IID_IDirectDraw7 in one byte near the end (0x03 against 0x00), so a comparison has
// to cover the whole GUID. Being inline, each identifier is one object shared by the whole
// program.
inline constexpr GUID IID_IDirect3D7{0x51d4a7e0, 0x0d01, 0x4c71, {0x9a, 0x11, 0x00, 0x00, 0x00, 0x00, 0x03, 0x07}};

// Enumeration flags.
constexpr DWORD DDENUM_ATTACHEDSECONDARYDEVICES = 0x1;
// The three flags are separate bits and can be combined with OR.
constexpr DWORD DDENUM_DETACHEDSECONDARYDEVICES = 0x2;
constexpr DWORD DDENUM_NONDISPLAYDEVICES = 0x4;

// Cooperative levels.
constexpr DWORD DDSCL_FULLSCREEN = 0x001;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x002;
constexpr DWORD DDSCL_EXCLUSIVE = 0x010;
// Normal mode has a bit of its own rather than being the absence of the others. Exclusive full
// screen takes two bits: 0x001 | 0x010 = 0x011.
constexpr DWORD DDSCL_NORMAL = 0x008;
constexpr DWORD DDSCL_FPUSETUP = 0x800;

// Surface description fields.
constexpr DWORD DDSD_CAPS = 0x00001;
// Each bit vouches for one part of a DDSURFACEDESC2. A description giving caps, height and width
// carries 0x1 | 0x2 | 0x4 = 0x7; a field whose bit is missing is not to be relied on, whatever it
// holds.
constexpr DWORD DDSD_HEIGHT = 0x00002;
constexpr DWORD DDSD_WIDTH = 0x00004;
constexpr DWORD DDSD_PITCH = 0x00008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00020;
constexpr DWORD DDSD_PIXELFORMAT = 0x01000;
constexpr DWORD DDSD_MIPMAPCOUNT = 0x20000;
constexpr DWORD DDSD_REFRESHRATE = 0x40000;
constexpr DWORD DDSD_TEXTURESTAGE = 0x100000;

// Surface capabilities.
constexpr DWORD DDSCAPS_3DDEVICE = 0x00002000;
constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_TEXTURE = 0x00001000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x00020000;
constexpr DWORD DDSCAPS_MIPMAP = 0x00400000;
// Goes into dwCaps2, not dwCaps: its value 0x10 is also DDSCAPS_FLIP, so in the wrong word it
// would be read as a request for a flipping surface.
constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x00000010;

// Pixel format flags.
constexpr DWORD DDPF_ALPHAPIXELS = 0x00001;
// These bits select how the rest of a DDPIXELFORMAT is read: by its four-character code, by colour
// masks, or as a depth format.
constexpr DWORD DDPF_FOURCC = 0x00004;
constexpr DWORD DDPF_RGB = 0x00040;
constexpr DWORD DDPF_ZBUFFER = 0x00400;
constexpr DWORD DDPF_LUMINANCE = 0x20000;
constexpr DWORD DDPF_BUMPDUDV = 0x80000;

// Capability bits.
constexpr DWORD DDCAPS2_CANRENDERWINDOWED = 0x00080000;

// Bit depths a device renders (D3DDEVICEDESC7::dwDeviceRenderBitDepth).
constexpr DWORD DDBD_16 = 0x400;
// The values fall as the depth rises (16 bits is 0x400, 32 bits is 0x100), so test them with AND
// and never compare them by size.
constexpr DWORD DDBD_24 = 0x200;
constexpr DWORD DDBD_32 = 0x100;

// Blt, Flip, Lock and vertical-blank flags.
constexpr DWORD DDBLT_WAIT = 0x01000000;
// Flag values are private to their call: DDFLIP_WAIT, DDLOCK_WAIT and DDWAITVB_BLOCKBEGIN are all
// 1, while DDBLT_WAIT is 0x01000000. Passing one call's flag to another may compile and mean
// something else.
constexpr DWORD DDFLIP_WAIT = 0x00000001;
constexpr DWORD DDFLIP_NOVSYNC = 0x00000008;
constexpr DWORD DDLOCK_WAIT = 0x00000001;
constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x00000001;

// Four independent flag words; the same bit means different things in different words, so a mask
// must be applied to the word it was defined for.
struct DDSCAPS2 {
    DWORD dwCaps = 0;
    DWORD dwCaps2 = 0;
    DWORD dwCaps3 = 0;
    DWORD dwCaps4 = 0;
};

// The default initializers set dwSize and zero the rest. Clearing the struct with memset would
// wipe dwSize too; assigning a fresh DDPIXELFORMAT keeps it. For RGB formats each mask marks the
// bits of one channel: a 5-6-5 format has red 0xF800, green 0x07E0 and blue 0x001F with a bit
// count of 16.
struct DDPIXELFORMAT {
    DWORD dwSize = sizeof(DDPIXELFORMAT);
    DWORD dwFlags = 0;
    DWORD dwFourCC = 0;
    // Colour bits for RGB formats; depth bits for depth-buffer formats.
    DWORD dwRGBBitCount = 0;
    DWORD dwRBitMask = 0;
    DWORD dwGBitMask = 0;
    DWORD dwBBitMask = 0;
    DWORD dwRGBAlphaBitMask = 0;
    // Returns a reference to dwRGBBitCount itself, so writing a depth through it overwrites the
    // colour bit count. The two cannot hold different values.
    DWORD& ZBufferBitDepth() { return dwRGBBitCount; }
};

// Serves as both request and answer. The nested pixel format sets its own dwSize, so a
// default-constructed description has both sizes filled in, while dwFlags is 0 and claims no field
// yet. The mip-map count and refresh rate are separate members here, so setting one leaves the
// other alone.
struct DDSURFACEDESC2 {
    DWORD dwSize = sizeof(DDSURFACEDESC2);
    DWORD dwFlags = 0;
    DWORD dwHeight = 0;
    DWORD dwWidth = 0;
    // Distance in bytes from one row to the next, which may exceed the width times the pixel size.
    // Row y starts at lpSurface plus y * lPitch, computed on a byte pointer.
    LONG lPitch = 0;
    DWORD dwBackBufferCount = 0;
    DWORD dwMipMapCount = 0;
    DWORD dwRefreshRate = 0;
    // A borrowed pointer to the pixels, to be used between Lock and Unlock; the struct does not
    // free it.
    void* lpSurface = nullptr;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage = 0;
};

struct DDCAPS {
    DWORD dwSize = sizeof(DDCAPS);
    DWORD dwCaps = 0;
    DWORD dwCaps2 = 0;
    // Memory sizes are held in a DWORD, so 4 GiB or more cannot be expressed and has to be capped
    // by whoever fills this in.
    DWORD dwVidMemTotal = 0;
    DWORD dwVidMemFree = 0;
};

class IDirectDrawClipper : public IUnknown {
public:
    // Ties the clipper to a window; the clipper then reaches a surface through
    // IDirectDrawSurface7::SetClipper.
    virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
};

class IDirectDrawSurface7 : public IUnknown {
public:
    // The caps select which attached surface is wanted, for example DDSCAPS_BACKBUFFER from a
    // front buffer or DDSCAPS_MIPMAP for the next texture level.
    virtual HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) = 0;
    virtual HRESULT AddAttachedSurface(IDirectDrawSurface7* surface) = 0;
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* description) = 0;
    // Pixels of the whole surface; rect must be null.
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* description, DWORD flags, HANDLE event) = 0;
    // Ends the access begun by Lock. Each successful Lock needs one, and the pixel pointer must
    // not be used afterwards.
    virtual HRESULT Unlock(RECT* rect) = 0;
    // Copies from the source into this surface, so the method is called on the destination.
    virtual HRESULT Blt(RECT* dest_rect, IDirectDrawSurface7* source, RECT* source_rect, DWORD flags, void* fx) = 0;
    virtual HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) = 0;
    virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
    // The answer is an HRESULT, not a truth value: DD_OK is 0 and means the surface is still
    // there, so a bare if on the result takes the lost branch.
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Restore() = 0;
};

using LPDDENUMMODESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* mode, void* context);
using LPDDENUMCALLBACKEXA = BOOL (*)(GUID* guid, char* description, char* name, void* context, void* monitor);

class IDirectDraw7 : public IUnknown {
public:
    virtual HRESULT GetCaps(DDCAPS* hardware, DDCAPS* emulation) = 0;
    // The callback runs with the given context for the modes found, and goes on or stops by
    // returning DDENUMRET_OK or DDENUMRET_CANCEL. Note the order: context comes before callback,
    // the reverse of DirectDrawEnumerateExA.
    virtual HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, void* context,
                                     LPDDENUMMODESCALLBACK2 callback) = 0;
    // Comes before SetDisplayMode and CreateSurface in DirectDraw's order of calls, as
    // DDERR_NOCOOPERATIVELEVELSET reflects.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT RestoreAllSurfaces() = 0;
    virtual HRESULT GetDisplayMode(DDSURFACEDESC2* description) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD flags) = 0;
    // The description is read for the fields its dwFlags names. The outer pointer exists for COM
    // aggregation, which DirectDraw does not offer, so callers pass null.
    virtual HRESULT CreateSurface(DDSURFACEDESC2* description, IDirectDrawSurface7** surface, IUnknown* outer) = 0;
    virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) = 0;
    virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
};

// Lists the display drivers: one primary display driver (null GUID).
HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context, DWORD flags);
// Creates the DirectDraw object of a driver (null GUID: the primary display driver).
HRESULT DirectDrawCreateEx(GUID* guid, void** object, const GUID& iid, IUnknown* outer);

// Our own addition: the lower levels of a mip-mapped texture are made by the device from its top level,
// each the halving of the one above, whenever the top has changed; what the caller writes into them is
// not used. DD_OK when the device does so; DDERR_UNSUPPORTED when the caller must fill them itself.
HRESULT DDGenerateMipLevels(IDirectDrawSurface7* texture);

// The desktop's display settings.
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
// dmSize is a fixed 156, not the size of this struct, which has only these five fields. Copying or
// clearing dmSize bytes of it would run past its end.
struct DEVMODEA {
    WORD dmSize = 156;
    DWORD dmBitsPerPel = 0;
    DWORD dmPelsWidth = 0;
    DWORD dmPelsHeight = 0;
    DWORD dmDisplayFrequency = 0;
};
// Pass ENUM_CURRENT_SETTINGS as the mode to ask for the settings in force. This returns a BOOL, so
// nonzero is success, the opposite of the HRESULT calls above.
BOOL EnumDisplaySettingsA(const char* device, DWORD mode, DEVMODEA* settings);

// The desktop's size and colour depth (24-bit desktops count as 32).
struct DesktopDisplay {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
};
// Returned by value, so it is a snapshot; ask again after the desktop's mode may have changed.
DesktopDisplay GetDesktopDisplay();
