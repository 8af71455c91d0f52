// tools/embed/decode_pictures.py, the build's decoder of the splash pictures, against libpng
// on files libpng wrote with each row filter, and its refusal of files it cannot take.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "libpng_reference.h"
#include "support/temp_dir.h"

namespace {

using brevanic::imagecodec::testing::libpngRead;
using brevanic::imagecodec::testing::libpngWrite;
using brevanic::imagecodec::testing::PngPicture;

struct Outcome {
  int status;
  std::string errors;
  std::string output;  // the C++ source written, empty when none
};

Outcome decode(const brevanic::testing::TempDir& dir, const std::vector<std::uint8_t>& file) {
  const std::string png = dir / "picture.png", source = dir / "out.cpp", errors = dir / "errors";
  std::remove(source.c_str());
  std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                             std::streamsize(file.size()));
  const std::string command = std::string(PYTHON3) + " " DECODE_PICTURES " " + source +
                              " _logo_8.png=" + png + " 2>" + errors;
  Outcome run{std::system(command.c_str()), {}, {}};
  std::ifstream e(errors), o(source);
  run.errors.assign(std::istreambuf_iterator<char>(e), {});
  run.output.assign(std::istreambuf_iterator<char>(o), {});
  return run;
}

PngPicture picture(int colourType, int filter) {
  PngPicture p{};
  p.width = 13;
  p.height = 7;
  p.depth = 8;
  p.colourType = colourType;
  p.filters = filter;
  p.compressionLevel = 6;
  p.idatBytes = 40;  // several IDAT chunks
  const int channels = colourType == 2 ? 3 : colourType == 6 ? 4 : 1;
  if (colourType == 3)
    for (int i = 0; i < 3 * 200; ++i) p.palette.push_back(std::uint8_t(i * 37 + 11));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width * channels; ++x) {
      const int v = (x * 29 + y * 53 + x * y * 7) & 0xFF;
      p.samples.push_back(std::uint8_t(colourType == 3 ? v % 200 : v));
    }
  return p;
}

// Each colour type the script takes, each row filter libpng writes (partly transparent
// pixels among them): the words written are libpng's reading, in order, with the size.
TEST(DecodePicturesScript, MatchesLibpngOverColourTypesAndFilters) {
  brevanic::testing::TempDir dir;
  const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                         PNG_FILTER_PAETH, PNG_ALL_FILTERS};
  for (int colourType : {2, 3, 6})
    for (int filter : filters) {
      SCOPED_TRACE("colour type " + std::to_string(colourType) + ", filters " +
                   std::to_string(filter));
      const std::vector<std::uint8_t> file = libpngWrite(picture(colourType, filter));
      int width = 0, height = 0;
      std::vector<std::uint32_t> expected;
      ASSERT_TRUE(libpngRead(file, width, height, expected));
      const Outcome run = decode(dir, file);
      ASSERT_EQ(run.status, 0) << run.errors;
      std::smatch entry;
      ASSERT_TRUE(std::regex_search(run.output, entry,
                                    std::regex("\\{\"_logo_8.png\", (\\d+), (\\d+), kArgb0\\}")));
      EXPECT_EQ(std::stoi(entry[1]), width);
      EXPECT_EQ(std::stoi(entry[2]), height);
      std::vector<std::uint32_t> words;
      const std::regex word("0x([0-9a-f]{8}),");
      for (std::sregex_iterator it(run.output.begin(), run.output.end(), word), end; it != end;
           ++it)
        words.push_back(std::uint32_t(std::stoul((*it)[1], nullptr, 16)));
      EXPECT_EQ(words, expected);
    }
}

// A file the script cannot take stops the build with the script's own message naming it,
// and writes nothing: truncated files, a broken image stream, the kinds it does not decode.
TEST(DecodePicturesScript, RefusesWhatItCannotTake) {
  brevanic::testing::TempDir dir;
  const std::vector<std::uint8_t> good = libpngWrite(picture(6, PNG_ALL_FILTERS));
  PngPicture grey = picture(6, PNG_FILTER_NONE);
  grey.colourType = 0;
  grey.samples.resize(std::size_t(grey.width) * grey.height);
  PngPicture interlaced = picture(2, PNG_FILTER_NONE);
  interlaced.interlaced = true;
  std::vector<std::uint8_t> broken = good;
  broken[8 + 25 + 8 + 2] ^= 0xFF;  // inside the first IDAT's data: its zlib stream
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"a signature alone", {good.begin(), good.begin() + 8}},
      {"cut inside a chunk header", {good.begin(), good.begin() + 8 + 25 + 4}},
      {"cut inside the image data", {good.begin(), good.begin() + good.size() / 2}},
      {"without its IEND chunk", {good.begin(), good.end() - 12}},
      {"a broken image stream", broken},
      {"grey", libpngWrite(grey)},
      {"interlaced", libpngWrite(interlaced)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = decode(dir, c.file);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.errors.rfind("decode_pictures: ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find("picture.png"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Traceback"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.output.empty());
  }
  // What follows the IEND chunk is not the picture's.
  std::vector<std::uint8_t> trailed = good;
  trailed.insert(trailed.end(), {'j', 'u', 'n', 'k'});
  const Outcome run = decode(dir, trailed);
  EXPECT_EQ(run.status, 0) << run.errors;
}

}  // namespace
