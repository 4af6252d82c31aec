#pragma once
// Forward declarations of engine/base classes and their strong-pointer aliases.

namespace engine {

template <class T>
class RefPtr;

class Object;
class AutoreleasePool;
class AutoreleasePoolStack;
class Array;
class Set;
class Dictionary;
class String;
class Integer;
class Bool;
class DataVisitor;
class PrettyPrinter;
class PointerArray;
class Configuration;
class NotificationCenter;
struct Point;
struct Size;
struct Rect;
struct AffineTransform;

using ArrayPtr = RefPtr<Array>;
using DictionaryPtr = RefPtr<Dictionary>;
using StringPtr = RefPtr<String>;

}  // namespace engine
