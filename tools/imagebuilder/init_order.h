#pragma once
// The order in which start-up runs the static initialisers of the image: java.lang.System
// first, then every other class after the classes its initialiser depends on (its
// superclasses, and the classes whose statics, static methods or constructors its
// initialiser uses directly), ties in class-table order. A cycle is broken where it closes,
// in class-table order, and reported.
#include <string>
#include <vector>

#include "compiler/link/class_model.h"
#include "compiler/translate/linked_environment.h"

namespace brevanic::tools::image {

struct InitOrder {
  std::vector<const compiler::link::LinkClass*> classes;
  std::vector<std::string> cycles;  // "A -> B -> A" for each dependency cycle met
};

// classes: the classes with a static initialiser, in class-table order.
InitOrder orderInitializers(const std::vector<const compiler::link::LinkClass*>& classes);

using compiler::translate::staticInitializer;

}  // namespace brevanic::tools::image
