#include "image_classes.h"

#include <set>

#include "classimage/first_use_classes.h"

namespace brevanic::tools::image {

using compiler::link::ClassState;
using compiler::link::LinkClass;
using compiler::link::Linker;
using compiler::names::ImageTableBuilder;
using compiler::names::NameTable;
using compiler::names::NameTables;
using compiler::names::NameValue;

namespace {

// Array classes the image itself holds (the class table, the intern table, the name tables),
// that allocation of primitive arrays needs, with their primitive element classes, or that
// the kernel allocates (the lock side table).
constexpr const char* kRequiredClasses[] = {
    "[Z", "[B", "[C", "[S", "[I", "[J", "[F", "[D", "[Ljava.lang.Class;", "[Ljava.lang.String;",
    "[Ljava.lang.Object;"};

// Every name of a table's run-time part, in value order.
std::vector<std::vector<std::uint8_t>> runTimeNames(const NameTable& table) {
  std::vector<std::vector<std::uint8_t>> names;
  for (std::uint32_t bucket = 0; bucket < compiler::names::kRunTimeBuckets; ++bucket) {
    for (std::uint32_t position = 1; position < 256; ++position) {
      auto name = table.name(NameValue(compiler::names::kRunTimeBase + bucket * 256 + position));
      if (!name) break;
      names.emplace_back(name->begin(), name->end());
    }
  }
  return names;
}

bool fillImagePart(const NameTable& from, ImageTableBuilder& to, std::vector<std::string>& errors) {
  for (const auto& name : runTimeNames(from)) {
    auto added = to.add(name);
    if (!added.ok()) {
      errors.push_back(added.error().message);
      return false;
    }
  }
  return true;
}

// Class code that loads classes by name: a call of Class.forName or of the class-literal
// helper the Java compiler writes.
bool loadsClassesByName(const compiler::classfile::ConstantPool& pool) {
  for (std::uint32_t i = 1; i < pool.count(); ++i) {
    const auto* ref = pool.memberRef(i);
    if (!ref || pool.tag(i) == compiler::classfile::CpTag::Fieldref) continue;
    if (ref->name == "class$") return true;
    if (ref->name == "forName" && ref->className == "java.lang.Class") return true;
  }
  return false;
}

}  // namespace

bool isApiClassName(std::string_view name) {
  for (std::string_view prefix : {"java.", "javax.microedition.", "javax.wireless.", "com.nokia.mid."}) {
    if (name.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

ImageClasses::ImageClasses() = default;
ImageClasses::~ImageClasses() = default;

bool ImageClasses::linkAll(Linker& linker, std::vector<std::string>* errors) {
  bool ok = true;
  auto note = [&](std::string_view name, const compiler::Error& error) {
    ok = false;
    if (errors) errors->push_back(std::string(name) + ": " + error.message);
  };
  for (std::size_t entry = 0; entry < classPath_.size(); ++entry) {
    for (const std::string& name : classPath_.classesOf(entry)) {
      auto r = linker.lookupClass(name);
      if (!r.ok()) note(name, r.error());
    }
  }
  for (const char* name : kRequiredClasses) {
    auto r = linker.lookupClass(name);
    if (!r.ok()) note(name, r.error());
  }
  // Classes named only in descriptors are loaded too when the inputs hold them.
  for (std::size_t i = 0; i < linker.classes().size(); ++i) {
    LinkClass* c = linker.classes()[i];
    if (c->state != ClassState::Placeholder) continue;
    std::vector<std::uint8_t> bytes;
    if (c->name[0] != '[' && !classPath_.classBytes(c->name, bytes)) continue;
    auto r = linker.lookupClass(std::string(c->name));
    if (!r.ok()) note(c->name, r.error());
  }
  return ok;
}

bool ImageClasses::load(const ClassInputs& inputs, std::vector<std::string>& errors) {
  for (const auto* list : {&inputs.platform, &inputs.program}) {
    for (const std::string& path : *list) {
      std::string error;
      if (!classPath_.add(path, error)) {
        errors.push_back(error);
        return false;
      }
    }
  }
  const std::size_t programStart = inputs.platform.size();

  // First load: every name the classes use, into the image parts.
  {
    NameTables gather{NameTable(compiler::names::kNameShape, nullptr),
                      NameTable(compiler::names::kNameShape, nullptr),
                      NameTable(compiler::names::kSignatureShape, nullptr)};
    Linker first(gather, classPath_);
    if (!linkAll(first, &errors)) return false;
    methodNames_ = std::make_unique<ImageTableBuilder>("method names", compiler::names::kNameShape);
    fieldNames_ = std::make_unique<ImageTableBuilder>("field names", compiler::names::kNameShape);
    signatures_ = std::make_unique<ImageTableBuilder>("signatures", compiler::names::kSignatureShape);
    if (!fillImagePart(gather.methodNames, *methodNames_, errors) ||
        !fillImagePart(gather.fieldNames, *fieldNames_, errors) ||
        !fillImagePart(gather.signatures, *signatures_, errors)) {
      return false;
    }
  }

  // Second load over the complete image parts.
  names_ = std::make_unique<NameTables>(NameTables{
      NameTable(compiler::names::kNameShape, methodNames_.get()),
      NameTable(compiler::names::kNameShape, fieldNames_.get()),
      NameTable(compiler::names::kSignatureShape, signatures_.get())});
  linker_ = std::make_unique<Linker>(*names_, classPath_);
  if (!linkAll(*linker_, &errors)) return false;
  for (const NameTable* table : {&names_->methodNames, &names_->fieldNames, &names_->signatures}) {
    if (!runTimeNames(*table).empty()) {
      errors.push_back("the second load met names the first did not");
      return false;
    }
  }

  // Kinds and visibility.
  std::set<std::string, std::less<>> programNames, visible(inputs.visibleNames.begin(),
                                                          inputs.visibleNames.end());
  for (std::size_t entry = programStart; entry < classPath_.size(); ++entry) {
    for (const std::string& name : classPath_.classesOf(entry)) programNames.insert(name);
  }
  for (LinkClass* c : linker_->classes()) {
    if (!c->file || !loadsClassesByName(c->file->pool)) continue;
    const auto& pool = c->file->pool;
    for (std::uint32_t i = 1; i < pool.count(); ++i) {
      if (pool.tag(i) == compiler::classfile::CpTag::String) visible.emplace(pool.string(i));
    }
  }
  classes_.clear();
  for (LinkClass* c : linker_->classes()) {
    ImageClass ic;
    if (c->isLinked()) {
      ic.link = c;
      if (programNames.count(c->name)) {
        ic.kind = ClassKind::Program;
        ic.visibleByName = true;
        ic.initialisedOnUse = true;
      } else {
        ic.kind = isApiClassName(c->name) && !c->isArray() && !c->isPrimitive() ? ClassKind::Api
                                                                                 : ClassKind::Internal;
        ic.visibleByName = visible.count(c->name) != 0;
        ic.initialisedOnUse =
            ic.kind == ClassKind::Internal && classimage::initialisedOnFirstUse(c->name);
      }
    }
    classes_.push_back(ic);
  }
  std::set<const LinkClass*> atStartUp;
  for (const ImageClass& ic : classes_)
    if (ic.link && ic.visibleByName)
      for (const LinkClass* s = ic.link; s; s = s->super) atStartUp.insert(s);
  std::set<const LinkClass*> onUse;
  for (ImageClass& ic : classes_) {
    if (ic.kind != ClassKind::Program && atStartUp.count(ic.link)) ic.initialisedOnUse = false;
    if (ic.link && ic.initialisedOnUse) onUse.insert(ic.link);
  }
  for (const ImageClass& ic : classes_) {
    if (!ic.link || ic.initialisedOnUse) continue;
    for (const LinkClass* s = ic.link->super; s; s = s->super)
      if (onUse.count(s))
        errors.push_back(ic.link->name + " is initialised at start-up, its superclass " + s->name +
                         " on first use");
  }
  return errors.empty();
}

void ImageClasses::addNewClasses() {
  for (std::size_t i = classes_.size(); i < linker_->classes().size(); ++i) {
    ImageClass ic;
    LinkClass* c = linker_->classes()[i];
    if (c->isLinked()) ic.link = c;
    classes_.push_back(ic);
  }
}

const ImageClass* ImageClasses::find(std::string_view name) const {
  for (const ImageClass& c : classes_) {
    if (c.link && c.link->name == name) return &c;
  }
  return nullptr;
}

}  // namespace brevanic::tools::image
