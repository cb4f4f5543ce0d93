#pragma once

// Forward declarations of the element model, so headers can name each other's types without including them.
namespace Platform::Forms {

class AbsoluteLayout;
class Application;
class BindableObject;
class BindableProperty;
struct Binding;
class BindingExpression;
class BoxView;
class Button;
class Color;
class ColumnDefinition;
class ContentPage;
class ContentView;
class ControlVisitor;
class DatePicker;
class Element;
class Entry;
class GestureRecognizer;
class Grid;
class GridLength;
class IEvent;
class Image;
class ImageSource;
class Label;
class Layout;
class LayoutOptions;
class NavigationPage;
class Page;
class Picker;
class ResourceDictionary;
class RowDefinition;
class ScrollView;
class StackLayout;
class Style;
class TapGestureRecognizer;
class Value;
class View;
class VisualElement;

struct EventArgs;
struct Rectangle;
struct Thickness;

template <class TArgs>
class Event;

} // namespace Platform::Forms
