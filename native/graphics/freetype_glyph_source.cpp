#include "graphics/freetype_glyph_source.h"

#include "graphics/prerasterised_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "graphics/code_points.h"
#include "platform/user_path.h"

namespace brevanic::graphics {

struct FreeTypeGlyphSource::Library {
  bool started = false;
  FT_Library ft = nullptr;
  // Font file paths and whether each is the file its table entries were made from.
  std::map<std::string, bool> prerasterisedFiles;
  // The fallback folder's font files, found at the first character the face lacks, and a
  // face of each (no size: for looking characters up) once one was looked for in it.
  bool scanned = false;
  std::vector<std::string> fallbackFiles;
  std::vector<FT_Face> fallbackProbes;
  std::vector<bool> fallbackOpened;
};

struct FreeTypeGlyphSource::Font {
  FT_Face face = nullptr;  // none yet while the table draws
  const PrerasterisedFont* table = nullptr;
  std::string file;
  std::int32_t height = 0;
  bool bold = false;
  bool italic = false;
  bool embolden = false;  // the style's own file was missing
  bool slant = false;
  bool underline = false;
  std::map<int, FT_Face> fallbacks;  // fallback file -> its face at this font's height
  FontMetrics metrics;
  std::int32_t underlineRow = 0;  // rows below the baseline
  std::int32_t underlineRows = 0;
};

namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;

std::int32_t ceilPixels(FT_Pos v) { return static_cast<std::int32_t>((v + 63) >> 6); }
std::int32_t roundPixels(FT_Pos v) { return static_cast<std::int32_t>((v + 32) >> 6); }

const char* fileFor(std::int32_t face, bool bold, bool italic) {
  static const char* const kSans[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                       "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};
  static const char* const kMono[4] = {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                       "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"};
  return (face == kFaceMonospace ? kMono : kSans)[(bold ? 1 : 0) | (italic ? 2 : 0)];
}

// A font file's bytes, mapped read-only once for the process and never unmapped: every face
// over that file (one a height, in each text renderer) reads the same pages, where FreeType
// opening the file by path maps it once more for every face.
struct FontFile {
  const FT_Byte* bytes = nullptr;
  FT_Long size = 0;
};

FontFile mappedFile(const std::string& path) {
  static std::mutex lock;
  static std::map<std::string, FontFile> files;
  const std::lock_guard<std::mutex> guard(lock);
  if (const auto found = files.find(path); found != files.end()) return found->second;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat status;
  void* bytes = MAP_FAILED;
  if (::fstat(fd, &status) == 0 && status.st_size > 0)
    bytes = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (bytes == MAP_FAILED) return {};
  const FontFile file{static_cast<const FT_Byte*>(bytes), static_cast<FT_Long>(status.st_size)};
  files.emplace(path, file);
  return file;
}

// A face over the mapped file at path; false when it is missing or no font.
bool openFace(FT_Library library, const std::string& path, FT_Face* face) {
  const FontFile file = mappedFile(path);
  return file.bytes != nullptr && FT_New_Memory_Face(library, file.bytes, file.size, 0, face) == 0;
}

std::uint32_t bigEndian32(const FT_Byte* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The table entry for a plain font of this file and height, or 0.
const PrerasterisedFont* prerasterisedFont(const char* file, std::int32_t height) {
  for (std::size_t i = 0; i < kPrerasterisedFontCount; ++i) {
    const PrerasterisedFont& f = kPrerasterisedFonts[i];
    if (f.height == height && std::strcmp(f.file, file) == 0) return &f;
  }
  return nullptr;
}

// Ink of a rendered glyph into the canvas, the pen at column 0 and the baseline at row
// `baseline`; ink outside the canvas is dropped.
void drawInk(const GlyphCanvas& canvas, std::int32_t baseline, std::int32_t left, std::int32_t top,
             std::int32_t width, std::int32_t rows, std::int32_t pitch, const std::uint8_t* bits) {
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(r) * pitch;
    const std::int32_t y = baseline - top + r;
    if (y < 0 || y >= canvas.rows) continue;
    for (std::int32_t i = 0; i < width; ++i) {
      const std::int32_t x = left + i;
      if ((row[i >> 3] & (0x80 >> (i & 7))) == 0 || x < 0 || x >= canvas.width) continue;
      canvas.bits[static_cast<std::size_t>(y) * canvas.stride + (x >> 3)] |=
          static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
  }
}

bool isFontFile(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".ttf" || extension == ".ttc" || extension == ".otf";
}

std::vector<std::string> fontFilesUnder(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && isFontFile(it->path())) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

bool fontFileIdentity(const std::string& path, FontFileIdentity& identity) {
  const FontFile file = mappedFile(path);
  if (file.bytes == nullptr || file.size < 12) return false;
  const std::uint32_t tables = std::uint32_t(file.bytes[4]) << 8 | file.bytes[5];
  for (std::uint32_t i = 0; i < tables && 12 + 16 * (i + 1) <= std::uint32_t(file.size); ++i) {
    const FT_Byte* record = file.bytes + 12 + 16 * i;
    if (std::memcmp(record, "head", 4) != 0) continue;
    const std::uint32_t offset = bigEndian32(record + 8);
    if (offset > std::uint32_t(file.size) || std::uint32_t(file.size) - offset < 12) return false;
    identity.size = std::uint32_t(file.size);
    identity.checksumAdjustment = bigEndian32(file.bytes + offset + 8);
    return true;
  }
  return false;
}

std::string fallbackFontFolder() {
  const char* folder = std::getenv("BREVANIC_FONTS");
  return folder != nullptr && *folder != '\0' ? platform::user_path(folder) : kSystemFontFolder;
}

struct FreeTypeGlyphSource::Drawer {
  FT_Face face = nullptr;
  bool embolden = false;
  bool slant = false;
};

FreeTypeGlyphSource::FreeTypeGlyphSource(std::string fontDirectory, std::string fallbackFolder,
                                         bool prerasterised)
    : directory_(std::move(fontDirectory)), fallbackFolder_(std::move(fallbackFolder)),
      prerasterised_(prerasterised), library_(std::make_unique<Library>()) {}

bool FreeTypeGlyphSource::library() {
  Library& library = *library_;
  if (!library.started) {
    library.started = true;
    if (FT_Init_FreeType(&library.ft) != 0) {
      library.ft = nullptr;
    } else {
      FT_UInt interpreter = 35;
      FT_Property_Set(library.ft, "truetype", "interpreter-version", &interpreter);
    }
  }
  return library.ft != nullptr;
}

FreeTypeGlyphSource::~FreeTypeGlyphSource() {
  if (library_->ft != nullptr) FT_Done_FreeType(library_->ft);
}

int FreeTypeGlyphSource::fallbackFor(char32_t c) {
  Library& library = *library_;
  if (!this->library()) return -1;
  if (!library.scanned) {
    library.scanned = true;
    library.fallbackFiles = fontFilesUnder(fallbackFolder_);
    library.fallbackProbes.assign(library.fallbackFiles.size(), nullptr);
    library.fallbackOpened.assign(library.fallbackFiles.size(), false);
  }
  for (std::size_t i = 0; i < library.fallbackFiles.size(); ++i) {
    if (!library.fallbackOpened[i]) {
      library.fallbackOpened[i] = true;
      if (!openFace(library.ft, library.fallbackFiles[i], &library.fallbackProbes[i]))
        library.fallbackProbes[i] = nullptr;
    }
    if (library.fallbackProbes[i] != nullptr && FT_Get_Char_Index(library.fallbackProbes[i], c) != 0)
      return static_cast<int>(i);
  }
  return -1;
}

FreeTypeGlyphSource::Drawer FreeTypeGlyphSource::drawer(Font& font, char32_t c) {
  const Drawer own{font.face, font.embolden, font.slant};
  // Control characters are no script's and a lone surrogate is no character: they stay as
  // the face draws them.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || isSurrogate(c) || FT_Get_Char_Index(font.face, c) != 0)
    return own;
  const int file = fallbackFor(c);
  if (file < 0) return own;
  FT_Face& face = font.fallbacks[file];
  if (face == nullptr &&
      (!openFace(library_->ft, library_->fallbackFiles[static_cast<std::size_t>(file)], &face) ||
       FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.height)) != 0)) {
    if (face != nullptr) FT_Done_Face(face);
    font.fallbacks.erase(file);
    return own;
  }
  return {face, font.bold, font.italic};
}

void* FreeTypeGlyphSource::openFont(std::int32_t face, std::int32_t style, std::int32_t height) {
  if (height < 1) return nullptr;
  const bool bold = (style & kStyleBold) != 0;
  const bool italic = (style & kStyleItalic) != 0;
  auto font = std::make_unique<Font>();
  font->height = height;
  font->bold = bold;
  font->italic = italic;
  font->underline = (style & kStyleUnderlined) != 0;
  if (prerasterised_ && style == 0) {
    if (const PrerasterisedFont* table = prerasterisedFont(fileFor(face, false, false), height)) {
      const std::string path = directory_ + "/" + table->file;
      auto [known, inserted] = library_->prerasterisedFiles.emplace(path, false);
      if (inserted) {
        FontFileIdentity identity;
        known->second = fontFileIdentity(path, identity) &&
                        identity == FontFileIdentity{table->fileSize, table->checksumAdjustment};
      }
      if (known->second) {
        font->table = table;
        font->file = path;
        font->metrics = table->metrics;
        return font.release();
      }
    }
  }
  if (!library()) return nullptr;
  const std::string styled = directory_ + "/" + fileFor(face, bold, italic);
  if (!openFace(library_->ft, styled, &font->face)) {
    const std::string plain = directory_ + "/" + fileFor(face, false, false);
    if (!openFace(library_->ft, plain, &font->face)) return nullptr;
    font->embolden = bold;
    font->slant = italic;
  }
  if (FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(height)) != 0) {
    FT_Done_Face(font->face);
    return nullptr;
  }
  const FT_Size_Metrics& m = font->face->size->metrics;
  font->metrics.ascent = ceilPixels(m.ascender);
  font->metrics.descent = ceilPixels(-m.descender);
  if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(font->face, FT_SFNT_HHEA))) {
    font->metrics.leading = static_cast<std::int32_t>(
        (static_cast<std::int64_t>(hhea->Line_Gap) * m.y_ppem * 2 + font->face->units_per_EM) /
        (2 * font->face->units_per_EM));
  }
  font->underlineRow = roundPixels(-FT_MulFix(font->face->underline_position, m.y_scale));
  font->underlineRows = std::max(1, roundPixels(FT_MulFix(font->face->underline_thickness, m.y_scale)));
  return font.release();
}

bool FreeTypeGlyphSource::face(Font& font) {
  if (font.face != nullptr) return true;
  if (!library() || !openFace(library_->ft, font.file, &font.face)) return false;
  if (FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(font.height)) != 0) {
    FT_Done_Face(font.face);
    font.face = nullptr;
    return false;
  }
  return true;
}

void FreeTypeGlyphSource::closeFont(void* font) {
  auto* f = static_cast<Font*>(font);
  if (f == nullptr) return;
  for (const auto& [file, face] : f->fallbacks) FT_Done_Face(face);
  if (f->face != nullptr) FT_Done_Face(f->face);
  delete f;
}

FontMetrics FreeTypeGlyphSource::metrics(void* font) {
  return font != nullptr ? static_cast<Font*>(font)->metrics : FontMetrics{};
}

namespace {

const PrerasterisedGlyph* tableGlyph(const PrerasterisedFont* table, char32_t c) {
  if (table == nullptr || c < kFirstPrerasterised || c > kLastPrerasterised) return nullptr;
  const PrerasterisedGlyph& g = table->glyphs[c - kFirstPrerasterised];
  return g.present ? &g : nullptr;
}

}  // namespace

std::int32_t FreeTypeGlyphSource::advance(void* font, char32_t c) {
  auto* f = static_cast<Font*>(font);
  if (f == nullptr) return 0;
  if (const PrerasterisedGlyph* g = tableGlyph(f->table, c)) return g->advance;
  if (!face(*f)) return 0;
  const Drawer d = drawer(*f, c);
  if (FT_Load_Char(d.face, c, kLoadFlags) != 0) return 0;
  if (d.embolden) FT_GlyphSlot_Embolden(d.face->glyph);
  return roundPixels(d.face->glyph->advance.x);
}

bool FreeTypeGlyphSource::render(void* font, char32_t c, RenderedGlyph& glyph) {
  auto* f = static_cast<Font*>(font);
  if (f == nullptr || !face(*f)) return false;
  const Drawer d = drawer(*f, c);
  if (FT_Load_Char(d.face, c, kLoadFlags) != 0) return false;
  FT_GlyphSlot slot = d.face->glyph;
  if (d.slant) FT_GlyphSlot_Oblique(slot);
  if (d.embolden) FT_GlyphSlot_Embolden(slot);
  glyph = RenderedGlyph{};
  glyph.advance = roundPixels(slot->advance.x);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
    const FT_Bitmap& b = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<std::int32_t>(b.width);
    glyph.rows = static_cast<std::int32_t>(b.rows);
    const std::size_t rowBytes = (b.width + 7) / 8;
    glyph.bits.resize(rowBytes * b.rows);
    for (unsigned r = 0; r < b.rows; ++r)
      std::memcpy(&glyph.bits[r * rowBytes], b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch, rowBytes);
  }
  return true;
}

void FreeTypeGlyphSource::draw(void* font, char32_t c, const GlyphCanvas& canvas) {
  auto* f = static_cast<Font*>(font);
  if (f == nullptr) return;
  const std::int32_t baseline = f->metrics.ascent;
  if (const PrerasterisedGlyph* g = tableGlyph(f->table, c)) {
    drawInk(canvas, baseline, g->left, g->top, g->width, g->rows, (g->width + 7) / 8,
            f->table->bits + g->offset);
    return;
  }
  RenderedGlyph glyph;
  if (!render(font, c, glyph)) return;
  drawInk(canvas, baseline, glyph.left, glyph.top, glyph.width, glyph.rows, (glyph.width + 7) / 8,
          glyph.bits.data());
  if (f->underline) {
    for (std::int32_t r = 0; r < f->underlineRows; ++r) {
      const std::int32_t y = baseline + f->underlineRow + r;
      if (y < 0 || y >= canvas.rows) continue;
      for (std::int32_t x = 0; x < std::min(glyph.advance, canvas.width); ++x)
        canvas.bits[static_cast<std::size_t>(y) * canvas.stride + (x >> 3)] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
    }
  }
}

}  // namespace brevanic::graphics
