#include "compiler/link/linker_impl.h"

namespace brevanic::compiler::link {

namespace acc = classfile::acc;

namespace {

const MethodDesc* methodWithSlot(const LinkClass* cls, std::int32_t slot) {
  for (const LinkClass* c = cls; c; c = c->super)
    for (const MethodDesc& m : c->methods)
      if (m.slot == slot && !m.isStatic() && !(m.flags & acc::kConstructor)) return &m;
  return nullptr;
}

bool overrides(const LinkClass& by, const MethodDesc& m) {
  if (m.flags & acc::kPrivate) return false;
  return (m.flags & (acc::kPublic | acc::kProtected)) || samePackage(by, *m.owner);
}

// The public, non-static implementation of an interface method from cls upwards.
const MethodDesc* implementation(const LinkClass* cls, const MethodDesc& im) {
  for (const LinkClass* c = cls; c; c = c->super)
    for (const MethodDesc& m : c->methods)
      if (m.nameValue == im.nameValue && m.signatureValue == im.signatureValue &&
          (m.flags & acc::kPublic) && !m.isStatic())
        return m.isAbstract() ? nullptr : &m;
  return nullptr;
}

void addGroups(const LinkClass* interface, const LinkClass& cls, DispatchTables& t) {
  for (const InterfaceGroup& g : t.interfaces)
    if (g.interface == interface) return;
  InterfaceGroup group;
  group.interface = interface;
  group.methods.assign(interface->virtualSlots, nullptr);
  for (const MethodDesc& im : interface->methods)
    if (im.slot >= 0 && im.slot < interface->virtualSlots)
      group.methods[im.slot] = implementation(&cls, im);
  t.interfaces.push_back(std::move(group));
  for (const LinkClass* super : interface->interfaces) addGroups(super, cls, t);
}

}  // namespace

Result<DispatchTables> Linker::buildDispatch(const LinkClass& target) {
  return guarded([&]() -> DispatchTables {
    if (!target.isLinked() || target.isInterface() || target.isPrimitive())
      fail(ErrorKind::Error, "no dispatch tables for " + target.name);
    DispatchTables t;
    const LinkClass* cls = target.isArray() ? target.super : &target;

    if (target.isArray()) {
      const LinkClass* e = target.element;
      t.sizeWord = 0x80000000u | (e->isPrimitive() ? 0 : 0x100u | 2u);
      if (e->isPrimitive()) {
        std::uint16_t type = names::primitiveType(e->primitive);
        t.sizeWord |= type & 3;
      }
    } else {
      t.sizeWord = static_cast<std::uint32_t>(cls->instanceSize);
      // The reference map: this class's reference fields, then its superclasses'; a
      // java.lang.ref.Reference subclass lists the referent first.
      const FieldDesc* referent = nullptr;
      const NameValue referentName = names_.fieldNames.findOrAdd("referent", false);
      for (const LinkClass* c = cls; c; c = c->super)
        if (c->name == "java.lang.ref.Reference")
          for (const FieldDesc& f : c->fields)
            if (referentName && f.nameValue == referentName && !f.isStatic() && f.isReference())
              referent = &f;
      auto add = [&](const FieldDesc& f) {
        if (f.offset > 0x7FFF) fail(ErrorKind::Error, "reference field offset too large in " + cls->name);
        t.referenceOffsets.push_back(static_cast<std::int16_t>(f.offset));
      };
      if (referent) add(*referent);
      for (const LinkClass* c = cls; c; c = c->super)
        for (const FieldDesc& f : c->fields)
          if (!f.isStatic() && f.isReference() && f.offset >= 0 && &f != referent) add(f);
    }

    // Display of the ancestors at depths 1 to 4.
    const LinkClass* chain = &target;
    if (!target.isArray())
      for (const LinkClass* c = cls; c && c->super; c = c->super)
        if (c->depth >= 1 && c->depth <= 4) t.display[c->depth - 1] = c;
    if (target.isArray()) t.display[0] = chain;

    // Virtual slots.
    t.slots.assign(cls->virtualSlots, nullptr);
    for (std::int32_t k = 0; k < cls->virtualSlots; ++k) {
      const MethodDesc* m = methodWithSlot(cls, k);
      if (!m) continue;
      for (const LinkClass* c = cls; c && c != m->owner; c = c->super) {
        const MethodDesc* o = nullptr;
        for (const MethodDesc& cm : c->methods)
          if (cm.nameValue == m->nameValue && cm.signatureValue == m->signatureValue &&
              !cm.isStatic() && !(cm.flags & acc::kPrivate) && overrides(*c, *m))
            o = &cm;
        if (o) {
          m = o;
          break;
        }
      }
      t.slots[k] = m->isAbstract() ? nullptr : m;
    }

    // Interface groups: the class's, then each superclass's, superinterfaces depth first.
    for (const LinkClass* c = cls; c; c = c->super)
      for (const LinkClass* i : c->interfaces) addGroups(i, *cls, t);
    return t;
  });
}

}  // namespace brevanic::compiler::link
