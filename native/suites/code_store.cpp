#include "suites/code_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <zlib.h>

#include "platform/descriptor_io.h"
#include "platform/regular_file.h"
#include "suites/raw_inflate.h"
#include "system/crc32.h"

namespace brevanic::suites {

namespace {

constexpr std::uint32_t kBlockSizeWord = 0x2000;
constexpr std::uint64_t kMaxBody = 64u << 20;
constexpr int kDeflateLevel = 3, kWindowBits = -14, kMemoryLevel = 7;

void putBig(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = std::uint8_t(v >> 24);
  out[at + 1] = std::uint8_t(v >> 16);
  out[at + 2] = std::uint8_t(v >> 8);
  out[at + 3] = std::uint8_t(v);
}

std::uint32_t getBig(std::span<const std::uint8_t> in, std::size_t at) {
  return std::uint32_t(in[at]) << 24 | std::uint32_t(in[at + 1]) << 16 | std::uint32_t(in[at + 2]) << 8 |
         in[at + 3];
}

// The body's serial form: little-endian words, lengths before their contents.
class Writer {
 public:
  void word(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
  }
  void target(const Target& t) {
    word(std::uint32_t(t.kind));
    word(t.id);
    word(std::uint32_t(t.offset));
  }
  void words(const std::vector<std::uint32_t>& w) {
    word(std::uint32_t(w.size()));
    for (std::uint32_t v : w) word(v);
  }
  void targets(const std::vector<Target>& ts) {
    word(std::uint32_t(ts.size()));
    for (const Target& t : ts) target(t);
  }
  std::vector<std::uint8_t> bytes;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  std::uint32_t word() {
    if (in_.size() - at_ < 4) damaged("the body ends early");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(in_[at_ + i]) << (8 * i);
    at_ += 4;
    return v;
  }
  // A count of items of at least itemBytes each that the rest of the body can hold.
  std::uint32_t count(std::uint32_t itemBytes) {
    const std::uint32_t n = word();
    if (std::uint64_t(n) * itemBytes > in_.size() - at_) damaged("a count past the body's end");
    return n;
  }
  Target target() {
    Target t;
    const std::uint32_t kind = word();
    if (kind > std::uint32_t(codegen::TargetKind::Symbol)) damaged("a target of no kind");
    t.kind = codegen::TargetKind(kind);
    t.id = word();
    t.offset = std::int32_t(word());
    return t;
  }
  std::vector<std::uint32_t> words() {
    std::vector<std::uint32_t> w(count(4));
    for (std::uint32_t& v : w) v = word();
    return w;
  }
  std::vector<Target> targets() {
    std::vector<Target> ts(count(12));
    for (Target& t : ts) t = target();
    return ts;
  }
  std::span<const std::uint8_t> bytes(std::uint32_t n) {
    if (n > in_.size() - at_) damaged("bytes past the body's end");
    auto s = in_.subspan(at_, n);
    at_ += n;
    return s;
  }
  bool atEnd() const { return at_ == in_.size(); }

  [[noreturn]] static void damaged(const std::string& what) { throw StoreError(0, "damaged store: " + what); }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

std::vector<std::uint8_t> body(const CompiledSuite& s) {
  Writer w;
  w.word(std::uint32_t(s.blocks.size()));
  for (const auto& b : s.blocks) {
    w.word(std::uint32_t(b.size()));
    w.bytes.insert(w.bytes.end(), b.begin(), b.end());
  }
  w.word(std::uint32_t(s.relocations.size()));
  for (const SuiteRelocation& r : s.relocations) {
    w.word(r.location);
    w.word(std::uint32_t(r.kind) | std::uint32_t(r.branchCode) << 8);
    w.target(r.target);
  }
  w.word(std::uint32_t(s.callSites.size()));
  for (const SuiteCallSite& c : s.callSites) {
    w.word(c.returnAddress);
    w.words(c.maskWords);
  }
  w.word(std::uint32_t(s.symbols.size()));
  for (const SuiteSymbol& sym : s.symbols) {
    w.word(std::uint32_t(sym.kind));
    w.word(sym.value);
  }
  w.word(std::uint32_t(s.classes.size()));
  for (const ClassLayout& c : s.classes) {
    w.word(std::uint32_t(c.name.size()));
    w.bytes.insert(w.bytes.end(), c.name.begin(), c.name.end());
    w.word(c.flags);
    w.word(std::uint32_t(c.instanceSize));
    w.word(c.depthAndSlots);
    w.word(c.index);
    w.target(c.superclass);
    w.targets(c.interfaces);
    w.word(c.hasVTable ? 1 : 0);
    w.words(c.referenceMap);
    for (const Target& t : c.display) w.target(t);
    w.word(c.sizeWord);
    w.targets(c.slots);
    w.word(std::uint32_t(c.groups.size()));
    for (const InterfaceGroupLayout& g : c.groups) {
      w.target(g.interface);
      w.targets(g.methods);
    }
    w.target(c.constructor);
    w.target(c.staticInitializer);
    w.target(c.main);
  }
  w.word(std::uint32_t(s.strings.size()));
  for (const std::u16string& text : s.strings) {
    w.word(std::uint32_t(text.size()));
    for (char16_t c : text) {
      w.bytes.push_back(std::uint8_t(c));
      w.bytes.push_back(std::uint8_t(c >> 8));
    }
  }
  w.word(std::uint32_t(s.methods.size()));
  for (const MethodRange& m : s.methods) {
    w.word(m.start);
    w.word(m.end);
    w.word(std::uint32_t(m.name.size()));
    w.bytes.insert(w.bytes.end(), m.name.begin(), m.name.end());
  }
  w.word(std::uint32_t(s.failed.size()));
  for (const FailedClass& f : s.failed) {
    w.word(std::uint32_t(f.name.size()));
    w.bytes.insert(w.bytes.end(), f.name.begin(), f.name.end());
    w.word(std::uint32_t(f.kind));
    w.word(std::uint32_t(f.message.size()));
    w.bytes.insert(w.bytes.end(), f.message.begin(), f.message.end());
  }
  w.word(s.referenceStaticBytes);
  w.word(s.primitiveStaticBytes);
  return std::move(w.bytes);
}

CompiledSuite parseBody(std::span<const std::uint8_t> in) {
  Reader r(in);
  CompiledSuite s;
  s.blocks.resize(r.count(4));
  for (auto& b : s.blocks) {
    auto bytes = r.bytes(r.word());
    b.assign(bytes.begin(), bytes.end());
  }
  s.relocations.resize(r.count(20));
  for (SuiteRelocation& rel : s.relocations) {
    rel.location = r.word();
    const std::uint32_t kind = r.word();
    if ((kind & 0xFF) > 1 || kind >> 16 != 0) Reader::damaged("a relocation of no kind");
    rel.kind = WordKind(kind & 0xFF);
    rel.branchCode = std::uint8_t(kind >> 8);
    rel.target = r.target();
  }
  s.callSites.resize(r.count(8));
  for (SuiteCallSite& c : s.callSites) {
    c.returnAddress = r.word();
    c.maskWords = r.words();
  }
  s.symbols.resize(r.count(8));
  for (SuiteSymbol& sym : s.symbols) {
    const std::uint32_t kind = r.word();
    if (kind > std::uint32_t(SymbolKind::PrimitiveStatics)) Reader::damaged("a symbol of no kind");
    sym.kind = SymbolKind(kind);
    sym.value = r.word();
  }
  s.classes.resize(r.count(64));
  for (ClassLayout& c : s.classes) {
    auto name = r.bytes(r.word());
    c.name.assign(name.begin(), name.end());
    c.flags = r.word();
    c.instanceSize = std::int32_t(r.word());
    c.depthAndSlots = r.word();
    const std::uint32_t index = r.word();
    if (index > 0xFFFF) Reader::damaged("a class index out of range");
    c.index = std::uint16_t(index);
    c.superclass = r.target();
    c.interfaces = r.targets();
    const std::uint32_t hasVTable = r.word();
    if (hasVTable > 1) Reader::damaged("a class layout out of bounds");
    c.hasVTable = hasVTable == 1;
    c.referenceMap = r.words();
    for (Target& t : c.display) t = r.target();
    c.sizeWord = r.word();
    c.slots = r.targets();
    c.groups.resize(r.count(16));
    for (InterfaceGroupLayout& g : c.groups) {
      g.interface = r.target();
      g.methods = r.targets();
    }
    c.constructor = r.target();
    c.staticInitializer = r.target();
    c.main = r.target();
  }
  s.strings.resize(r.count(4));
  for (std::u16string& text : s.strings) {
    auto bytes = r.bytes(2 * r.count(2));
    text.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
  }
  s.methods.resize(r.count(12));
  for (MethodRange& m : s.methods) {
    m.start = r.word();
    m.end = r.word();
    auto name = r.bytes(r.word());
    m.name.assign(name.begin(), name.end());
  }
  s.failed.resize(r.count(12));
  for (FailedClass& f : s.failed) {
    auto name = r.bytes(r.word());
    f.name.assign(name.begin(), name.end());
    const std::uint32_t kind = r.word();
    if (kind > std::uint32_t(FailureKind::NoClassDefFoundError)) Reader::damaged("a failure of no kind");
    f.kind = FailureKind(kind);
    auto message = r.bytes(r.word());
    f.message.assign(message.begin(), message.end());
  }
  s.referenceStaticBytes = r.word();
  s.primitiveStaticBytes = r.word();
  if (!r.atEnd()) Reader::damaged("bytes after the body");
  return s;
}

std::vector<std::uint8_t> deflateRaw(std::span<const std::uint8_t> in) {
  z_stream z{};
  if (deflateInit2(&z, kDeflateLevel, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    throw StoreError(0, "deflate failed");
  std::vector<std::uint8_t> out(deflateBound(&z, uLong(in.size())));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = uInt(in.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END) throw StoreError(0, "deflate failed");
  return out;
}

}  // namespace

std::vector<std::uint8_t> wrapStoreBody(std::span<const std::uint8_t> plain, const StoreHeader& header) {
  const std::vector<std::uint8_t> packed = deflateRaw(plain);
  std::vector<std::uint8_t> file(kStoreHeaderBytes + packed.size() + 12);
  putBig(file, 0, kStoreMagic);
  putBig(file, 4, header.buildA);
  putBig(file, 8, header.buildB);
  putBig(file, 12, header.caller);
  putBig(file, 20, kBlockSizeWord);
  const std::size_t trailer = kStoreHeaderBytes + packed.size();
  putBig(file, 24, std::uint32_t(trailer));
  std::memcpy(file.data() + kStoreHeaderBytes, packed.data(), packed.size());
  putBig(file, trailer, std::uint32_t(plain.size()));
  // The body's first word is its block count.
  putBig(file, trailer + 4, plain.size() >= 4 ? std::uint32_t(plain[0] | plain[1] << 8 | plain[2] << 16 | plain[3] << 24) : 0);
  putBig(file, 16, system::OPL_os_crc32(0, file.data() + kStoreHeaderBytes, file.size() - kStoreHeaderBytes));
  return file;
}

std::vector<std::uint8_t> writeStore(const CompiledSuite& suite, const StoreHeader& header) {
  return wrapStoreBody(body(suite), header);
}

CompiledSuite readStore(std::span<const std::uint8_t> file, const StoreHeader& expected) {
  if (file.size() < kStoreHeaderBytes) throw StoreError(0, "store missing");
  if (getBig(file, 0) != kStoreMagic) throw StoreError(1, "not a compiled-code store");
  if (getBig(file, 4) != expected.buildA || getBig(file, 8) != expected.buildB)
    throw StoreError(2, "store of another build");
  if (getBig(file, 12) != expected.caller) throw StoreError(3, "store of another caller");
  const std::uint32_t trailer = getBig(file, 24);
  // A store whose trailer offset was never written, or that was cut short, is missing.
  if (trailer < kStoreHeaderBytes || std::uint64_t(trailer) + 12 != file.size())
    throw StoreError(0, "store missing");
  if (getBig(file, 20) != kBlockSizeWord) Reader::damaged("not 8192-byte blocks");
  if (getBig(file, 16) != system::OPL_os_crc32(0, file.data() + kStoreHeaderBytes, file.size() - kStoreHeaderBytes))
    Reader::damaged("CRC");
  const std::uint32_t length = getBig(file, trailer);
  const std::uint32_t packed = trailer - kStoreHeaderBytes;
  if (length > kMaxBody || length > inflateBound(packed)) Reader::damaged("a body larger than its stream can give");
  std::vector<std::uint8_t> plain(length);
  if (inflateRaw(file.data() + kStoreHeaderBytes, packed, plain.data(), plain.size()) != InflateOutcome::Complete)
    throw StoreError(0, "inflate failed");
  CompiledSuite suite = parseBody(plain);
  if (getBig(file, trailer + 4) != suite.blocks.size() || getBig(file, trailer + 8) != 0)
    Reader::damaged("the trailer");
  if (auto fault = checkCompiledSuite(suite)) Reader::damaged(*fault);
  return suite;
}

void saveStore(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  auto failed = [&](const char* what) {
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    throw StoreError(0, std::string(what) + " " + path + ": " + reason);
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) failed("cannot create");
  if (const int error = platform::write_all(fd, bytes.data(), bytes.size()).error; error != 0) {
    ::close(fd);
    errno = error;
    failed("cannot write");
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    failed("cannot write");
  }
  if (::close(fd) != 0) failed("cannot write");
  if (std::rename(temporary.c_str(), path.c_str()) != 0) failed("cannot write");
}

std::vector<std::uint8_t> loadStoreFile(const std::string& path) {
  // Plain system calls, read in place: the C library's streams run nowhere else on the way to
  // a first frame.
  std::vector<std::uint8_t> bytes;
  if (!platform::read_regular_file(path, static_cast<std::size_t>(kMaxBody * 2), bytes))
    throw StoreError(0, errno == EFBIG ? "damaged store: too large" : "store missing");
  return bytes;
}

}  // namespace brevanic::suites
