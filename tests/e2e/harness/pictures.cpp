/*
 * Builds test pictures and moves them through the Windows Imaging Component and the clipboard.
 * Quadrants fills a Picture from four colours, one per quarter. EncodeWithWic turns a Picture into
 * png, jpg, bmp or gif bytes through an in-memory stream, and DecodeWithWic reads a file's first
 * frame back as 32-bit BGRA. SameQuadrants compares two pictures only at the centre of each
 * quarter. The PutClipboardDib functions build a packed 8-, 24- or 32-bit DIB and hand it to
 * PutClipboardBytes. Each WIC call sets up its own COM apartment for its duration, and Com
 * releases each interface at scope end.
 */
#include "harness/pictures.h"

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "harness/clipboard.h"

namespace vantrel::e2e {
namespace {

// Owns one COM interface pointer and releases it at scope end. It can be neither copied nor moved.
template <typename T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p_) p_->Release();
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    // Call put only on an empty holder: it hands out the slot as is and releases nothing.
    T** put() { return &p_; }

private:
    T* p_ = nullptr;
};

struct Apartment {
    // A failed init is not balanced. An already initialized apartment returns S_FALSE, which
    // counts as success and is balanced by CoUninitialize.
    Apartment() : hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~Apartment() {
        if (SUCCEEDED(hr)) CoUninitialize();
    }
    HRESULT hr;
};

// The factory is created as an in-process server.
bool Factory(Com<IWICImagingFactory>& factory) {
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory.put())));
}

// An unknown kind gives null, and EncodeWithWic then returns an empty string.
const GUID* Container(std::wstring_view kind) {
    if (kind == L"png") return &GUID_ContainerFormatPng;
    if (kind == L"jpg") return &GUID_ContainerFormatJpeg;
    if (kind == L"bmp") return &GUID_ContainerFormatBmp;
    if (kind == L"gif") return &GUID_ContainerFormatGif;
    return nullptr;
}

// The picture's distinct colours, in first-seen order (at most 256 used).
std::vector<std::uint32_t> Colours(const Picture& p) {
    // A linear search in first-seen order, so the same picture always yields the same palette.
    std::vector<std::uint32_t> colours;
    for (std::uint32_t c : p.argb)
        if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    return colours;
}

std::vector<std::uint8_t> Indices(const Picture& p, const std::vector<std::uint32_t>& colours) {
    std::vector<std::uint8_t> indices(p.argb.size());
    for (size_t i = 0; i < p.argb.size(); ++i)
        indices[i] = static_cast<std::uint8_t>(std::find(colours.begin(), colours.end(), p.argb[i]) - colours.begin());
    return indices;
}

std::vector<unsigned char> Dib(const Picture& p, int bits) {
    // Only 8-bit DIBs get a colour table.
    const std::vector<std::uint32_t> colours = bits == 8 ? Colours(p) : std::vector<std::uint32_t>{};
    // Rows are padded to a multiple of 4 bytes. Width 5 at 24 bits gives 15 bytes, rounded to 16.
    const size_t stride = (static_cast<size_t>(p.width) * bits / 8 + 3) & ~size_t{3};
    const size_t table = colours.size() * sizeof(RGBQUAD);
    std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + table + stride * static_cast<size_t>(p.height));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = p.width;
    header->biHeight = p.height;  // bottom-up, as most programs put it
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bits);
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(p.height));
    header->biClrUsed = static_cast<DWORD>(colours.size());
    auto* quads = reinterpret_cast<RGBQUAD*>(dib.data() + sizeof(BITMAPINFOHEADER));
    for (size_t i = 0; i < colours.size(); ++i)
        quads[i] = {static_cast<BYTE>(colours[i]), static_cast<BYTE>(colours[i] >> 8),
                    static_cast<BYTE>(colours[i] >> 16), 0};
    const std::vector<std::uint8_t> indices = bits == 8 ? Indices(p, colours) : std::vector<std::uint8_t>{};
    unsigned char* pixels = dib.data() + sizeof(BITMAPINFOHEADER) + table;
    for (int y = 0; y < p.height; ++y) {
        // A positive height makes the DIB bottom-up, so picture row y is stored at row height-1-y.
        unsigned char* row = pixels + static_cast<size_t>(p.height - 1 - y) * stride;
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.At(x, y);
            if (bits == 8) {
                row[x] = indices[static_cast<size_t>(y) * p.width + x];
                continue;
            }
            unsigned char* px = row + static_cast<size_t>(x) * (bits / 8);
            // Pixels are stored in B, G, R order; at 32 bits the fourth byte carries the alpha.
            px[0] = static_cast<unsigned char>(c);
            px[1] = static_cast<unsigned char>(c >> 8);
            px[2] = static_cast<unsigned char>(c >> 16);
            if (bits == 32) px[3] = static_cast<unsigned char>(c >> 24);
        }
    }
    return dib;
}

bool PutDib(const Picture& p, int bits) {
    const std::vector<unsigned char> dib = Dib(p, bits);
    // The header, the colour table and the pixels sit in one contiguous block, the packed form
    // CF_DIB expects.
    return PutClipboardBytes(CF_DIB, dib.data(), dib.size());
}

}  // namespace

std::vector<std::wstring> FolderListing(const std::filesystem::path& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    // *.* matches every name. Folders are skipped, and the names stay in the file system's order,
    // unsorted.
    HANDLE find = FindFirstFileW((folder / L"*.*").c_str(), &found);
    // A missing or empty folder gives an empty list.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

Picture Quadrants(int width, int height, const std::uint32_t (&argb)[4]) {
    Picture p{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.argb[static_cast<size_t>(y) * width + x] = argb[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
    return p;
}

std::string EncodeWithWic(const Picture& picture, std::wstring_view kind) {
    Apartment com;
    // Declared after com, so the factory and every later interface are released before
    // CoUninitialize runs.
    Com<IWICImagingFactory> factory;
    const GUID* container = Container(kind);
    if (!container || !Factory(factory)) return {};
    Com<IStream> stream;
    // The stream allocates its own memory and frees it when it is released.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return {};
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    // The order is fixed: the encoder is initialized on the stream, a frame and its option bag are
    // created, then the frame is initialized and sized.
    if (FAILED(factory->CreateEncoder(*container, nullptr, encoder.put())) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.put(), options.put())) || FAILED(frame->Initialize(options.get())) ||
        FAILED(frame->SetSize(static_cast<UINT>(picture.width), static_cast<UINT>(picture.height))))
        return {};
    // gif is written 8-bit with a palette, png 32-bit with alpha, and jpg and bmp 24-bit with the
    // alpha dropped.
    const bool indexed = kind == L"gif";
    const bool alpha = kind == L"png";
    WICPixelFormatGUID format =
        indexed ? GUID_WICPixelFormat8bppIndexed : alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    if (FAILED(frame->SetPixelFormat(&format))) return {};
    std::vector<std::uint8_t> bytes;
    UINT stride = 0;
    if (indexed) {
        std::vector<std::uint32_t> colours = Colours(picture);
        Com<IWICPalette> palette;
        // WICColor is 0xAARRGGBB, the same layout as Picture's values, so the colours copy across
        // unchanged.
        std::vector<WICColor> table(colours.begin(), colours.end());
        if (FAILED(factory->CreatePalette(palette.put())) ||
            FAILED(palette->InitializeCustom(table.data(), static_cast<UINT>(table.size()))) ||
            FAILED(frame->SetPalette(palette.get())))
            return {};
        bytes = Indices(picture, colours);
        // One index byte per pixel, with unpadded rows.
        stride = static_cast<UINT>(picture.width);
    } else {
        const int channels = alpha ? 4 : 3;
        // Rows are tightly packed at width × channels bytes.
        stride = static_cast<UINT>(picture.width * channels);
        bytes.resize(static_cast<size_t>(stride) * picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t c = picture.At(x, y);
                std::uint8_t* px = bytes.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
                px[0] = static_cast<std::uint8_t>(c);
                px[1] = static_cast<std::uint8_t>(c >> 8);
                px[2] = static_cast<std::uint8_t>(c >> 16);
                if (alpha) px[3] = static_cast<std::uint8_t>(c >> 24);
            }
    }
    // All rows are written in one call. The frame must be committed before the encoder.
    if (FAILED(frame->WritePixels(static_cast<UINT>(picture.height), stride, static_cast<UINT>(bytes.size()),
                                  bytes.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit()))
        return {};
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream.get(), &memory))) return {};
    STATSTG stat{};
    // The stream's size, not the memory block's, tells how many bytes were encoded.
    stream->Stat(&stat, STATFLAG_NONAME);
    const auto* data = static_cast<const char*>(GlobalLock(memory));
    // The bytes are copied out before the stream and its memory are released at return.
    std::string file(data, data + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return file;
}

std::optional<Picture> DecodeWithWic(const std::filesystem::path& file) {
    Apartment com;
    Com<IWICImagingFactory> factory;
    if (!Factory(factory)) return std::nullopt;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICBitmapSource> converted;
    // Only the first frame is read. 32-bit BGRA, read as a little-endian uint32, is 0xAARRGGBB,
    // Picture's own layout.
    if (FAILED(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), converted.put())))
        return std::nullopt;
    UINT w = 0, h = 0;
    converted->GetSize(&w, &h);
    Picture p{static_cast<int>(w), static_cast<int>(h), std::vector<std::uint32_t>(static_cast<size_t>(w) * h)};
    // The stride is w·4 bytes, and the buffer size is given in bytes.
    if (FAILED(converted->CopyPixels(nullptr, w * 4, static_cast<UINT>(p.argb.size() * 4),
                                     reinterpret_cast<BYTE*>(p.argb.data()))))
        return std::nullopt;
    return p;
}

bool SameQuadrants(const Picture& got, const Picture& want, int tolerance, bool compareAlpha, std::string* why) {
    auto say = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    // A size mismatch is reported before any pixel is sampled.
    if (got.width != want.width || got.height != want.height)
        return say("size " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", wanted " +
                   std::to_string(want.width) + "x" + std::to_string(want.height));
    // Samples the centre of each quadrant. For 100×60 these are (25,15), (75,15), (25,45) and
    // (75,45).
    for (int qy : {1, 3})
        for (int qx : {1, 3}) {
            const int x = want.width * qx / 4, y = want.height * qy / 4;
            const std::uint32_t a = got.At(x, y), b = want.At(x, y);
            // Compares the channel bytes one by one; the alpha byte is compared only when asked.
            for (int shift = 0; shift < (compareAlpha ? 32 : 24); shift += 8) {
                const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                // The first channel off by more than the tolerance ends the check, with the point
                // and both values in why.
                if (d > tolerance) {
                    char text[96];
                    std::snprintf(text, sizeof text, "at %d,%d: %08X, wanted %08X", x, y, a, b);
                    return say(text);
                }
            }
        }
    return true;
}

bool PutClipboardDib24(const Picture& picture) { return PutDib(picture, 24); }
bool PutClipboardDib32(const Picture& picture) { return PutDib(picture, 32); }
// The 8-bit form builds its colour table from the picture's distinct colours.
bool PutClipboardDib8(const Picture& picture) { return PutDib(picture, 8); }

}  // namespace vantrel::e2e
