#include "compiler/link/linker.h"

#include "compiler/classfile/parser.h"
#include "compiler/link/link_limits.h"
#include "compiler/link/linker_impl.h"
#include "layout/class_layout.h"
#include "layout/object_layout.h"

namespace brevanic::compiler::link {

namespace acc = classfile::acc;

namespace {

constexpr std::int32_t kObjectHeaderSize = sizeof(kernel::ObjectHeader);
constexpr std::int32_t kArrayInstanceSize = kernel::kArrayClassInstanceSize;

const char* primitiveName(char letter) {
  switch (letter) {
    case 'Z': return "boolean";
    case 'B': return "byte";
    case 'C': return "char";
    case 'S': return "short";
    case 'I': return "int";
    case 'J': return "long";
    case 'F': return "float";
    case 'D': return "double";
  }
  return nullptr;
}

}  // namespace

Linker::Linker(names::NameTables& names, ClassSource& source, LinkerOptions options)
    : names_(names), source_(source), options_(options), arena_(options.arenaBudget),
      nextIndex_(options.indexMode == IndexMode::Image ? 16 : -1) {}

Linker::~Linker() = default;

LinkClass* Linker::findClass(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

LinkClass* Linker::classAt(ClassIndex index) const {
  auto it = byIndex_.find(index);
  return it == byIndex_.end() ? nullptr : it->second;
}

ClassIndex Linker::classIndex(std::string_view dottedName) {
  return Impl::findOrCreate(*this, dottedName).index;
}

std::string_view Linker::classNameAt(ClassIndex index) const {
  LinkClass* c = classAt(index);
  return c ? std::string_view(c->name) : std::string_view();
}

LinkClass& Linker::Impl::findOrCreate(Linker& l, std::string_view name) {
  if (LinkClass* c = l.findClass(name)) return *c;
  ImageClassView view;
  if (l.source_.imageClass(name, view)) return adoptImageClass(l, name, std::move(view));
  std::int32_t index = l.nextIndex_;
  if (l.options_.indexMode == IndexMode::Image) {
    if (index > 0x7FFF) fail(ErrorKind::Error, "class table full");
    l.nextIndex_ = index + 1;
  } else {
    if (index < -32767) fail(ErrorKind::Error, "class table full");
    l.nextIndex_ = index == -31 ? -33 : index - 1;
  }
  auto owned = std::make_unique<LinkClass>();
  LinkClass& c = *owned;
  c.index = static_cast<ClassIndex>(index);
  c.name = name;
  c.image = l.options_.indexMode == IndexMode::Image;
  enter(l, std::move(owned));
  return c;
}

void Linker::Impl::enter(Linker& l, std::unique_ptr<LinkClass> owned) {
  LinkClass& c = *owned;
  l.owned_.push_back(std::move(owned));
  l.classes_.push_back(&c);
  l.byName_.emplace(c.name, &c);
  l.byIndex_.emplace(c.index, &c);
}

LinkClass& Linker::Impl::adoptImageClass(Linker& l, std::string_view name, ImageClassView view) {
  auto owned = std::make_unique<LinkClass>();
  LinkClass& c = *owned;
  c.index = view.index;
  c.name = name;
  c.image = true;
  c.flags = view.flags;
  c.primitive = view.primitive;
  c.instanceSize = view.instanceSize;
  c.depth = view.depth;
  c.virtualSlots = view.virtualSlots;
  c.fields = std::move(view.fields);
  c.methods = std::move(view.methods);
  for (FieldDesc& f : c.fields) f.owner = &c;
  for (MethodDesc& m : c.methods) m.owner = &c;
  c.state = ClassState::Linked;
  enter(l, std::move(owned));
  // The image is closed under superclasses, interfaces and elements.
  if (!view.superName.empty()) c.super = &findOrCreate(l, view.superName);
  if (!view.elementName.empty()) c.element = &findOrCreate(l, view.elementName);
  for (const std::string& i : view.interfaceNames) c.interfaces.push_back(&findOrCreate(l, i));
  return c;
}

Result<LinkClass*> Linker::lookupClass(std::string_view name) {
  return guarded([&]() -> LinkClass* {
    LinkClass& c = Impl::findOrCreate(*this, name);
    Impl::link(*this, c);
    return &c;
  });
}

LinkClass& Linker::Impl::primitiveClass(Linker& l, char letter) {
  LinkClass& c = findOrCreate(l, primitiveName(letter));
  if (c.state == ClassState::Placeholder) {
    c.flags = acc::kPublic | acc::kFinal | acc::kAbstract | cls::kPrimitive | cls::kLinked;
    c.primitive = letter;
    c.state = ClassState::Linked;
  }
  return c;
}

void Linker::Impl::makeArray(Linker& l, LinkClass& c) {
  std::string_view d = c.name;
  if (d.size() < 2) fail(l.classNotFound(c.name));
  // An array class has at most 255 dimensions: one of more is no class.
  if (d.find_first_not_of('[') > 255) fail(l.classNotFound(c.name));
  LinkClass* element = nullptr;
  if (primitiveName(d[1]) && d.size() == 2) {
    element = &primitiveClass(l, d[1]);
  } else if (d[1] == 'L' && d.back() == ';' && d.size() > 3) {
    element = &findOrCreate(l, d.substr(2, d.size() - 3));
  } else if (d[1] == '[') {
    element = &findOrCreate(l, d.substr(1));
  } else {
    fail(l.formatError());
  }
  link(l, *element);
  LinkClass* object = &findOrCreate(l, "java.lang.Object");
  link(l, *object);
  c.element = element;
  c.super = object;
  c.flags = cls::kArrayClassFlags | (element->flags & acc::kPublic);
  c.instanceSize = kArrayInstanceSize;
  c.depth = 1;
  c.virtualSlots = element->virtualSlots;
  c.state = ClassState::Linked;
}

void Linker::Impl::load(Linker& l, LinkClass& c) {
  std::vector<std::uint8_t> bytes;
  if (!l.source_.classBytes(c.name, bytes)) fail(l.classNotFound(c.name));
  try {
    parse(l, c, bytes);
  } catch (const Failure& f) {
    c.state = ClassState::Failed;
    c.error = f.error();
    throw;
  }
}

void Linker::Impl::parse(Linker& l, LinkClass& c, std::span<const std::uint8_t> bytes) {
  c.state = ClassState::Parsing;
  Result<const classfile::ClassFile*> parsed =
      classfile::parseClassFile({bytes, c.name}, l.names_, l, l.arena_, l.options_.classData);
  if (!parsed.ok()) {
    if (parsed.error().kind == ErrorKind::OutOfMemory) {
      c.state = ClassState::Placeholder;
      throw std::bad_alloc();
    }
    throw Failure(parsed.error());
  }
  const classfile::ClassFile& cf = **parsed;
  c.file = &cf;
  c.flags = cf.flags;
  if (c.image) c.flags &= ~cls::kLoadedAtRunTime;
  c.fields.reserve(cf.fields.size());
  for (const classfile::Field& f : cf.fields) {
    FieldDesc d;
    d.owner = &c;
    d.flags = f.flags;
    d.nameValue = f.nameValue;
    d.typeValue = f.typeValue;
    d.name = f.name;
    d.descriptor = f.descriptor;
    d.value = f.value;
    d.value2 = f.value2;
    c.fields.push_back(d);
  }
  c.methods.reserve(cf.methods.size());
  for (const classfile::Method& m : cf.methods) {
    MethodDesc d;
    d.owner = &c;
    d.flags = m.flags;
    d.nameValue = m.nameValue;
    d.signatureValue = m.signatureValue;
    d.name = m.name;
    d.descriptor = m.descriptor;
    d.method = &m;
    c.methods.push_back(d);
  }
  c.state = ClassState::Parsed;
}

void Linker::Impl::link(Linker& l, LinkClass& c) {
  switch (c.state) {
    case ClassState::Linked:
      return;
    case ClassState::Failed:
      throw Failure(*c.error);
    case ClassState::Linking:
    case ClassState::Parsing: {
      // The chain of superclasses came back to this class.
      c.super = l.findClass("java.lang.Object");
      c.interfaces.clear();
      fail(l.circularSuper(c.name));
    }
    case ClassState::Placeholder:
    case ClassState::Parsed:
      break;
  }
  // A class that cannot be found is reported in the context of whoever asked for it; the
  // errors of linking it carry no context of theirs.
  if (c.state == ClassState::Placeholder && c.name[0] != '[') load(l, c);
  if (l.linkNesting_ >= kMaxLinkNesting) fail(ErrorKind::Error, "class hierarchy too deep: " + c.name);
  struct Nesting {
    int& n;
    explicit Nesting(int& n) : n(++n) {}
    ~Nesting() { --n; }
  } nesting(l.linkNesting_);
  std::string savedClass = std::move(l.contextClass_);
  NameValue savedMethod = l.contextMethod_;
  l.clearContext();
  try {
    if (c.name[0] == '[') {
      makeArray(l, c);
    } else {
      c.state = ClassState::Linking;
      const classfile::ClassFile& cf = *c.file;
      if (cf.superName.empty()) {
        if (c.name != "java.lang.Object") fail(ErrorKind::Error, "no superclass");
      } else {
        LinkClass& super = findOrCreate(l, cf.superName);
        link(l, super);
        c.super = &super;
      }
      for (std::string_view name : cf.interfaceNames) {
        LinkClass& i = findOrCreate(l, name);
        std::vector<std::uint8_t> probe;
        if (i.state == ClassState::Placeholder && !l.source_.classBytes(i.name, probe))
          continue;  // a missing interface is left out
        link(l, i);
        c.interfaces.push_back(&i);
      }
      prepare(l, c);
      c.state = ClassState::Linked;
    }
  } catch (const Failure& f) {
    l.clearContext();
    c.state = ClassState::Failed;
    c.error = f.error();
    l.contextClass_ = std::move(savedClass);
    l.contextMethod_ = savedMethod;
    throw;
  } catch (const std::bad_alloc&) {
    l.clearContext();
    if (c.file) c.state = ClassState::Parsed;
    l.contextClass_ = std::move(savedClass);
    l.contextMethod_ = savedMethod;
    throw;
  }
  l.contextClass_ = std::move(savedClass);
  l.contextMethod_ = savedMethod;
}

void Linker::Impl::prepare(Linker& l, LinkClass& c) {
  l.setContext(c.name);
  c.flags |= cls::kLinked;
  if (!c.super) {
    c.instanceSize = kObjectHeaderSize;
    c.depth = 0;
    c.virtualSlots = 0;
  } else if (c.isInterface()) {
    if (c.super->depth != 0 || c.super->isInterface() || c.super->isArray()) fail(l.formatError());
    c.depth = 0;
    c.virtualSlots = 0;
  } else {
    LinkClass& s = *c.super;
    if (!((s.flags & acc::kPublic) || samePackage(c, s)) || (s.flags & acc::kFinal) ||
        s.isInterface())
      fail(l.incompatibleChange(s.name));
    c.instanceSize = s.instanceSize;
    c.virtualSlots = s.virtualSlots;
    c.depth = s.depth + 1;
    c.flags |= s.flags & (cls::kThrowable | cls::kNativeResource);
  }
  if (c.name == "java.lang.Throwable") c.flags |= cls::kThrowable;
  if (c.name == "com.vorx.vm.NativeResource") c.flags |= cls::kNativeResource;
  for (LinkClass* i : c.interfaces) {
    if (!((i->flags & acc::kPublic) || samePackage(c, *i)) || !i->isInterface())
      fail(l.incompatibleChange(i->name));
    c.flags |= i->flags & cls::kNativeResource;
  }

  // Field layout in declaration order.
  std::int32_t instanceEnd = c.instanceSize;
  std::uint32_t staticData = 0, staticRefs = 0;
  for (FieldDesc& f : c.fields) {
    if (f.flags & acc::kConstantInRecord) continue;
    std::uint32_t size = names::fieldSize(f.typeValue);
    if (!f.isStatic()) {
      std::int32_t offset = (instanceEnd + size - 1) & ~std::int32_t(size - 1);
      if (offset > 0x7FFFFFF0) fail(l.formatError());
      f.offset = offset;
      instanceEnd = offset + size;
    } else if (f.isReference()) {
      f.offset = staticRefs++ * 4;
    } else {
      staticData = (staticData + size - 1) & ~(size - 1);
      f.offset = staticData;
      staticData += size;
    }
  }
  // The first class of a chain whose instances hold native resources ends with a word of
  // its own: the link of the heap's native-resource list, which must not fall on a field.
  if ((c.flags & cls::kNativeResource) && !c.isInterface() &&
      (c.super == nullptr || !(c.super->flags & cls::kNativeResource))) {
    instanceEnd = ((instanceEnd + 3) & ~3) + 4;
  }
  c.instanceSize = instanceEnd;
  c.staticDataSize = (staticData + 3) & ~3u;
  c.staticReferences = staticRefs;

  // Virtual slots in declaration order.
  const bool classPrivateOrFinal = c.flags & (acc::kPrivate | acc::kFinal);
  std::uint32_t next = c.virtualSlots;
  for (MethodDesc& m : c.methods) {
    constexpr std::int32_t kUnassigned = INT32_MIN;
    m.slot = kUnassigned;
    if (m.flags & acc::kConstructor) {
      m.slot = -1;
      if (!(m.flags & acc::kPrivate)) c.flags |= cls::kInstantiable;
      continue;
    }
    if (m.isStatic()) {
      m.slot = -1 - (m.method ? m.method->staticConstants : 0);
      continue;
    }
    if (c.isInterface()) {
      m.slot = next++;
      m.flags |= acc::kDispatched;
      continue;
    }
    if (m.isAbstract() || c.isAbstract()) m.flags |= acc::kDispatched;
    if (!(m.flags & acc::kPrivate)) {
      for (LinkClass* s = c.super; s && m.slot == kUnassigned; s = s->super) {
        for (MethodDesc& sm : s->methods) {
          if (sm.nameValue != m.nameValue || sm.signatureValue != m.signatureValue ||
              sm.isStatic() || !sm.defined || !accessible(c, *s, sm.flags))
            continue;
          if (sm.flags & acc::kFinal) fail(l.incompatibleChange(c.name));
          if (sm.slot < 0) continue;
          m.slot = sm.slot;
          if (!s->image) sm.flags |= acc::kDispatched;
          break;
        }
      }
    }
    if (m.slot == kUnassigned) m.slot = (m.flags & (acc::kPrivate | acc::kFinal)) || classPrivateOrFinal ? -1 : std::int32_t(next++);
  }
  if (next > 0xFFFF) fail(l.formatError());
  c.virtualSlots = static_cast<std::uint16_t>(next);
  l.clearContext();
}

}  // namespace brevanic::compiler::link
