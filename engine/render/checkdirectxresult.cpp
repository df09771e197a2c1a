/*
 * Turns the result code of a DirectX call into a readable log entry. CheckDirectXResult is handed
 * the result together with the text of the call and its place in the source; a success returns at
 * once, and a failure is described through the table and logged as an error. DescribeDirectXResult
 * does the lookup and can also be used alone. The table is constant, so the lookup changes no
 * state. Nothing is reported back to the caller, which has to test the result itself if it must
 * act on a failure.
 */
#include "engine/render/checkdirectxresult.h"

#include "engine/core/log/logger.h"

namespace {

// One table row, kept a plain aggregate so that the table can be written as braced pairs.
struct ResultText {
    // A signed 32-bit code whose top bit marks failure, so the DDERR values are negative. Some of
    // them are other names for general COM codes: DDERR_GENERIC is E_FAIL, DDERR_INVALIDPARAMS is
    // E_INVALIDARG and DDERR_OUTOFMEMORY is E_OUTOFMEMORY. Their rows therefore also answer for
    // failures that did not come from DirectDraw.
    HRESULT result;
    // Points to a string literal, which lives as long as the program, so a row owns nothing. Long
    // sentences are split into adjacent literals that the language joins into one string.
    const char* text;
};

// One sentence per DirectDraw result.
const ResultText RESULT_TEXTS[] = {
    {DDERR_ALREADYINITIALIZED, "The object has already been initialized."},
    {DDERR_BLTFASTCANTCLIP, "A clipper is attached to the source surface of a BltFast call, which cannot clip."},
    {DDERR_CANNOTATTACHSURFACE, "The surface cannot be attached to the requested surface."},
    {DDERR_CANNOTDETACHSURFACE, "The surface cannot be detached from the requested surface."},
    {DDERR_CANTCREATEDC, "Windows cannot create any more device contexts, or a device context was requested for a "
                         "palette-indexed surface without a palette."},
    {DDERR_CANTDUPLICATE, "Primary and 3D surfaces, and surfaces that are implicitly created, cannot be duplicated."},
    {DDERR_CANTLOCKSURFACE, "Access to this surface is refused because an attempt was made to lock the primary "
                            "surface without display memory access."},
    {DDERR_CANTPAGELOCK, "An attempt to page-lock the surface failed."},
    {DDERR_CANTPAGEUNLOCK, "An attempt to page-unlock the surface failed."},
    {DDERR_CLIPPERISUSINGHWND, "A clip list cannot be set on a clipper that is already watching a window."},
    {DDERR_COLORKEYNOTSET, "No source color key has been set for the operation."},
    {DDERR_CURRENTLYNOTAVAIL, "No support is currently available for the operation."},
    {DDERR_DDSCAPSCOMPLEXREQUIRED, "The surface must be created with the complex capability."},
    {DDERR_DCALREADYCREATED, "A device context has already been returned for this surface; only one may be "
                             "retrieved per surface."},
    {DDERR_DEVICEDOESNTOWNSURFACE, "Surfaces created by one DirectDraw device cannot be used by another."},
    {DDERR_DIRECTDRAWALREADYCREATED, "A DirectDraw object for this driver has already been created in this process."},
    {DDERR_EXCEPTION, "An exception was raised while the operation was being carried out."},
    {DDERR_EXCLUSIVEMODEALREADYSET, "The cooperative level cannot be changed because another application already holds "
                                    "exclusive mode."},
    {DDERR_EXPIRED, "The data has expired and is no longer valid."},
    {DDERR_GENERIC, "There is an undefined error condition."},
    {DDERR_HEIGHTALIGN, "The height of the rectangle is not a multiple of the required alignment."},
    {DDERR_HWNDALREADYSET, "The cooperative level window cannot be reset while surfaces or palettes exist."},
    {DDERR_HWNDSUBCLASSED, "DirectDraw cannot restore its state because the cooperative level window has been "
                           "subclassed."},
    {DDERR_IMPLICITLYCREATED, "The surface cannot be restored because it was created implicitly."},
    {DDERR_INCOMPATIBLEPRIMARY, "The primary surface creation request does not match the existing primary surface."},
    {DDERR_INVALIDCAPS, "One or more of the capability bits passed to the callback function are incorrect."},
    {DDERR_INVALIDCLIPLIST, "DirectDraw does not support the provided clip list."},
    {DDERR_INVALIDDIRECTDRAWGUID, "The globally unique identifier passed to DirectDrawCreate is not a valid DirectDraw "
                                  "driver identifier."},
    {DDERR_INVALIDMODE, "DirectDraw does not support the requested display mode."},
    {DDERR_INVALIDOBJECT, "DirectDraw received a pointer to an invalid DirectDraw object."},
    {DDERR_INVALIDPARAMS, "One or more of the parameters passed to the method are incorrect."},
    {DDERR_INVALIDPIXELFORMAT, "The pixel format was invalid as specified."},
    {DDERR_INVALIDPOSITION, "The position of the overlay on the destination is no longer legal."},
    {DDERR_INVALIDRECT, "The provided rectangle was invalid."},
    {DDERR_INVALIDSTREAM, "The specified stream contains invalid data."},
    {DDERR_INVALIDSURFACETYPE, "The surface is of the wrong type for the requested operation."},
    {DDERR_LOCKEDSURFACES, "The operation failed because one or more surfaces are locked."},
    {DDERR_MOREDATA, "There is more data available than the specified buffer size can hold."},
    {DDERR_NEWMODE, "The display mode has changed since the object was created."},
    {DDERR_NO3D, "No 3D hardware or emulation is present."},
    {DDERR_NOALPHAHW, "No alpha-acceleration hardware is present or available."},
    {DDERR_NOBLTHW, "No blitter hardware is present."},
    {DDERR_NOCLIPLIST, "No clip list is available."},
    {DDERR_NOCLIPPERATTACHED, "No clipper object is attached to the surface object."},
    {DDERR_NOCOLORCONVHW, "No color-conversion hardware is present or available."},
    {DDERR_NOCOLORKEY, "The surface does not currently have a color key."},
    {DDERR_NOCOLORKEYHW, "There is no hardware support for the destination color key."},
    {DDERR_NOCOOPERATIVELEVELSET, "A create function was called before the cooperative level was set."},
    {DDERR_NODC, "No device context exists for this surface."},
    {DDERR_NODDROPSHW, "No DirectDraw raster-operation hardware is available."},
    {DDERR_NODIRECTDRAWHW, "Hardware-only DirectDraw object creation is not possible because the driver does not "
                           "support any hardware."},
    {DDERR_NODIRECTDRAWSUPPORT, "DirectDraw support is not possible with the current display driver."},
    {DDERR_NODRIVERSUPPORT, "The display driver does not support the operation."},
    {DDERR_NOEMULATION, "Software emulation is not available."},
    {DDERR_NOEXCLUSIVEMODE, "The operation requires the application to have exclusive mode, but it does not."},
    {DDERR_NOFLIPHW, "Flipping visible surfaces is not supported."},
    {DDERR_NOFOCUSWINDOW, "A device window could not be created because no focus window has been set."},
    {DDERR_NOGDI, "No graphics device interface is present."},
    {DDERR_NOHWND, "Clipper notification requires a window, or no window has been set as the cooperative level "
                   "window."},
    {DDERR_NOMIPMAPHW, "No mipmap-capable texture-mapping hardware is present or available."},
    {DDERR_NOMIRRORHW, "No mirroring hardware is present or available."},
    {DDERR_NOMONITORINFORMATION, "No information about the monitor's capabilities is available."},
    {DDERR_NONONLOCALVIDMEM, "Non-local display memory was requested from a device that does not support it."},
    {DDERR_NOOPTIMIZEHW, "The device does not support optimized surfaces."},
    {DDERR_NOOVERLAYDEST, "The overlay has no destination to be positioned against."},
    {DDERR_NOOVERLAYHW, "No overlay hardware is present or available."},
    {DDERR_NOPALETTEATTACHED, "No palette object is attached to this surface."},
    {DDERR_NOPALETTEHW, "There is no hardware support for 16- or 256-color palettes."},
    {DDERR_NORASTEROPHW, "No appropriate raster-operation hardware is present or available."},
    {DDERR_NOROTATIONHW, "No rotation hardware is present or available."},
    {DDERR_NOSTEREOHARDWARE, "There is no stereo hardware present or available."},
    {DDERR_NOSTRETCHHW, "There is no hardware support for stretching."},
    {DDERR_NOSURFACELEFT, "There is no hardware present that supports stereo surfaces."},
    {DDERR_NOT4BITCOLOR, "The operation requires a 4-bit color palette."},
    {DDERR_NOT4BITCOLORINDEX, "The operation requires a 4-bit color index palette."},
    {DDERR_NOT8BITCOLOR, "The operation requires an 8-bit color palette."},
    {DDERR_NOTAOVERLAYSURFACE, "An overlay operation was requested on a surface that is not an overlay."},
    {DDERR_NOTEXTUREHW, "No texture-mapping hardware is present or available."},
    {DDERR_NOTFLIPPABLE, "A flip was requested on a surface that cannot be flipped."},
    {DDERR_NOTFOUND, "The requested item was not found."},
    {DDERR_NOTINITIALIZED, "A method was called on an object that has not been initialized."},
    {DDERR_NOTLOADED, "The surface is an optimized surface that has not yet been given memory."},
    {DDERR_NOTLOCKED, "An unlock was requested on a surface that is not locked."},
    {DDERR_NOTPAGELOCKED, "A page-unlock was requested on a surface that has no outstanding page locks."},
    {DDERR_NOTPALETTIZED, "The surface is not palette-based."},
    {DDERR_NOVSYNCHW, "There is no hardware support for vertical blank synchronized operations."},
    {DDERR_NOZBUFFERHW, "There is no hardware support for depth buffers, or a depth buffer could not be created in "
                        "display memory."},
    {DDERR_NOZOVERLAYHW, "The overlay surfaces cannot be z-layered because the hardware does not support it."},
    {DDERR_OUTOFCAPS, "The hardware needed for the operation has already been allocated."},
    {DDERR_OUTOFMEMORY, "DirectDraw does not have enough memory to perform the operation."},
    {DDERR_OUTOFVIDEOMEMORY, "DirectDraw does not have enough display memory to perform the operation."},
    {DDERR_OVERLAPPINGRECTS, "The source and destination rectangles of the operation overlap on the same surface."},
    {DDERR_OVERLAYCANTCLIP, "The hardware does not support clipped overlays."},
    {DDERR_OVERLAYCOLORKEYONLYONEACTIVE, "An attempt was made to have more than one color key active on an overlay."},
    {DDERR_OVERLAYNOTVISIBLE, "The position of an overlay was queried while the overlay is hidden."},
    {DDERR_PALETTEBUSY, "Access to this palette is refused because it is locked by another thread."},
    {DDERR_PRIMARYSURFACEALREADYEXISTS, "This process has already created a primary surface."},
    {DDERR_REGIONTOOSMALL, "The region passed to the clip-list retrieval is too small."},
    {DDERR_SURFACEALREADYATTACHED, "An attempt was made to attach a surface to another surface to which it is already "
                                   "attached."},
    {DDERR_SURFACEALREADYDEPENDENT, "An attempt was made to make a surface dependent on another surface on which it "
                                    "already depends."},
    {DDERR_SURFACEBUSY, "Access to the surface is refused because the surface is locked by another thread."},
    {DDERR_SURFACEISOBSCURED, "Access to the surface is refused because the surface is obscured."},
    {DDERR_SURFACELOST, "Access to the surface is refused because the surface memory is gone. Call the "
                        "IDirectDrawSurface7::Restore method on this surface to restore the memory associated with "
                        "it."},
    {DDERR_SURFACENOTATTACHED, "The requested surface is not attached."},
    {DDERR_TESTFINISHED, "The test has finished."},
    {DDERR_TOOBIGHEIGHT, "The requested height is too large."},
    {DDERR_TOOBIGSIZE, "The requested size is too large."},
    {DDERR_TOOBIGWIDTH, "The requested width is too large."},
    {DDERR_UNSUPPORTED, "The operation is not supported."},
    {DDERR_UNSUPPORTEDFORMAT, "The pixel format requested is not supported by DirectDraw."},
    {DDERR_UNSUPPORTEDMASK, "The bitmask in the pixel format requested is not supported by DirectDraw."},
    {DDERR_UNSUPPORTEDMODE, "The display is currently in an unsupported mode."},
    {DDERR_VERTICALBLANKINPROGRESS, "A vertical blank is in progress."},
    {DDERR_VIDEONOTACTIVE, "The video port is not active."},
    {DDERR_WASSTILLDRAWING, "The previous blit operation that is transferring information to or from this surface is "
                            "incomplete."},
    {DDERR_WRONGMODE, "This surface cannot be restored because it was created in a different mode."},
    {DDERR_XALIGN, "The rectangle was not horizontally aligned on a required boundary."},
};

// The size of the array divided by the size of one row gives the row count. Adding or removing a
// row stops the build until the number is changed with it. The check counts rows but does not
// compare their codes: if two rows had the same code, the build would pass and the lookup would
// return the text of the earlier one.
static_assert(sizeof(RESULT_TEXTS) / sizeof(RESULT_TEXTS[0]) == 117, "one row per DirectDraw result");

} // namespace

// Meant for failure codes. Zero, the plain success code, has no row and would be described as an
// unknown error, which is why CheckDirectXResult tests the sign first. The text is copied into a
// new string that belongs to the caller.
std::string DescribeDirectXResult(HRESULT result) {
    // The rows are not sorted by numeric value, so a binary search on the code would not work
    // here; the scan compares them in turn and stops at the first match. CheckDirectXResult comes
    // here for failures alone, so successful calls do not pay for the search.
    for (const ResultText& row : RESULT_TEXTS)
        if (row.result == result)
            return row.text;
    // The code is printed as a signed decimal, so failures show as negative numbers.
    // E_NOINTERFACE, for instance, is 0x80004002 and has no row: it appears as -2147467262. Adding
    // 4294967296 to such a number and writing it in hexadecimal gives the form used in the Windows
    // headers.
    return "Unknown error (Code: " + std::to_string(result) + ")";
}

// The file and line are those passed in by the caller, so the entry points at the failed call and
// not at this helper. The call text must not be null, since a std::string is built from it on
// failure.
void CheckDirectXResult(HRESULT result, const char* call, const char* file, int line) {
    // The same test as the SUCCEEDED macro. S_OK (0) and other non-negative codes such as S_FALSE
    // (1) return without a log entry, while E_FAIL, 0x80004005, is negative and goes on. Being
    // first, it spares successful calls the logger access and the string building.
    if (result >= 0)
        return;
    // After the teardown there is no logger; the entry then goes nowhere.
    cLogger* logger = cLogger::Instance();
    // Tested before the message is built, so no text is put together that could not be written.
    if (!logger)
        return;
    // A call text of "Present" with E_FAIL gives "Direct3D Subsystem (Present): There is an
    // undefined error condition." The explicit std::string is what makes the joining work, because
    // two character pointers cannot be added.
    const std::string text = "Direct3D Subsystem (" + std::string(call) + "): " + DescribeDirectXResult(result);
    // The message goes in as an argument and not as the format, because the call text may contain
    // a percent sign, which Printf would otherwise take for the start of a conversion and look for
    // an argument that was not passed.
    logger->At(LOG_ERROR, file, line).Printf("%s", text.c_str());
}
