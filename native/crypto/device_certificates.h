// The device's certificate stores on Linux. "Root" is the system's CA folder and "My" a
// folder the user names; each is a folder of PEM files, read-only to the runtime. A store's
// certificates are the DER encodings of the CERTIFICATE blocks of its ".pem" files, files in
// name order and blocks in file order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brevanic::crypto {

using Encoding = std::vector<std::uint8_t>;

// The properties that name the two folders, and the "Root" folder when none is set. An empty
// value stands for no folder.
inline constexpr const char* kRootStoreProperty = "com.vorx.certs.root";
inline constexpr const char* kMyStoreProperty = "com.vorx.certs.my";
inline constexpr const char* kDefaultRootStore = "/etc/ssl/certs";

// A file larger than this is not a certificate file and is passed over.
inline constexpr std::size_t kPemFileLimit = 1 << 20;

// The DER encodings of the text's "-----BEGIN CERTIFICATE-----" blocks, in order. A block
// whose Base64 body does not decode, or that has no end line, is passed over.
std::vector<Encoding> pemCertificates(std::string_view text);

// The certificates of every ".pem" regular file (links followed) of the folder, in name
// order; nothing for an empty name or a folder that cannot be listed.
std::vector<Encoding> folderCertificates(const std::string& folder);

// The snapshot of both stores: "Root" then "My", taken by open and handed out one by one.
class DeviceStores {
 public:
  void open(const std::string& rootFolder, const std::string& myFolder);
  // Copies the next certificate's encoding, or answers false at the end; `first` starts
  // over.
  bool next(bool first, Encoding& out);
  void close();

 private:
  std::vector<Encoding> certificates_;
  std::size_t cursor_ = 0;
};

}  // namespace brevanic::crypto
