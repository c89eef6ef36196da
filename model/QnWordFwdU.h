// The Word object model's handle types as the model names them: abstract
// classes held by std::shared_ptr. Declared here so that the model's
// interfaces can pass Word objects along without depending on the Word
// layer; the declarations match the Word stand-in's own.
#pragma once

#include <memory>

namespace word {
class Application;
class Document;
class Window;
class Selection;
using ApplicationPtr = std::shared_ptr<Application>;
using DocumentPtr = std::shared_ptr<Document>;
using WindowPtr = std::shared_ptr<Window>;
using SelectionPtr = std::shared_ptr<Selection>;
}  // namespace word
