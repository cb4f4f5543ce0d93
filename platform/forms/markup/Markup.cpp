#include "platform/forms/markup/Markup.h"

#include "platform/forms/Application.h"
#include "platform/forms/Color.h"
#include "platform/forms/Device.h"
#include "platform/forms/FormatError.h"
#include "platform/forms/Grid.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Layout.h"
#include "platform/forms/Style.h"
#include "platform/forms/TextConversion.h"
#include "platform/forms/Thickness.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/markup/MarkupError.h"
#include "platform/forms/markup/MarkupParser.h"

#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Platform::Forms {
namespace {

std::mutex& LoaderMutex() {
    static std::mutex mutex;
    return mutex;
}

Markup::ResourceLoader& InstalledLoader() {
    static Markup::ResourceLoader loader;
    return loader;
}

// "Screens::HomePage", "Screens.HomePage" -> "HomePage".
std::string_view ShortName(std::string_view name) {
    auto cut = name.find_last_of(".:");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

template <class T>
T FromText(std::string_view text) {
    return TextConversion<T>::FromText(text);
}

Value FromText(const BindableProperty& property, std::string_view text, const BindableObject& target) {
    return property.ConvertFromText(text, &target);
}

// The text an OnPlatform markup extension gives for the running platform, or nothing.
std::optional<std::string> PlatformText(const OnPlatformMarkup& markup) {
    auto platform = Device::RuntimePlatform();
    for (const auto& [name, text] : markup.Values)
        if (name == platform)
            return text;
    return markup.Default;
}

// Builds one markup text onto its root. Everything below the root is created fresh and thrown away on an error;
// what would change the root itself is collected and applied at the end, with a way back for each step, so a
// failure leaves the root as it was.
class Builder {
public:
    Builder(BindableObject& root, const MarkupHandlers& handlers) : root_(root), handlers_(handlers) {}

    void Run(const MarkupElement& node) {
        CheckRoot(node);
        if (auto* element = dynamic_cast<Element*>(&root_)) {
            bool wasScope = element->IsNameScope();
            Change(root_, node, [element] { element->SetIsNameScope(true); },
                   [element, wasScope] { element->SetIsNameScope(wasScope); });
        }
        Fill(root_, node, false);
        for (auto& step : finalSteps_)
            rootSteps_.push_back(std::move(step));

        std::vector<std::function<void()>> undo;
        try {
            for (auto& step : rootSteps_) {
                try {
                    step.Apply();
                } catch (const MarkupError&) {
                    throw;
                } catch (const std::exception& error) {
                    throw MarkupError(step.Line, step.Path, error.what());
                }
                if (step.Undo)
                    undo.push_back(std::move(step.Undo));
            }
        } catch (...) {
            // Putting back what was there cannot fail in a way worth more than the error that made it necessary.
            for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
                try {
                    (*it)();
                } catch (...) {
                }
            }
            throw;
        }
    }

private:
    struct Step {
        std::function<void()> Apply;
        std::function<void()> Undo;
        int Line;
        std::string Path;
    };

    [[noreturn]] static void Fail(int line, const std::string& path, std::string reason) {
        throw MarkupError(line, path, std::move(reason));
    }

    // Runs what converts or creates a value, turning its error into one that names the place.
    template <class F>
    static auto Guard(int line, const std::string& path, F&& action) -> decltype(action()) {
        try {
            return action();
        } catch (const MarkupError&) {
            throw;
        } catch (const std::exception& error) {
            throw MarkupError(line, path, error.what());
        }
    }

    // A change of target: at once for the elements being built, at the end for the root.
    void Change(BindableObject& target, int line, const std::string& path, std::function<void()> apply,
                std::function<void()> undo = {}) {
        if (&target == &root_) {
            rootSteps_.push_back({std::move(apply), std::move(undo), line, path});
            return;
        }
        Guard(line, path, apply);
    }
    void Change(BindableObject& target, const MarkupElement& node, std::function<void()> apply,
                std::function<void()> undo = {}) {
        Change(target, node.Line, node.Path, std::move(apply), std::move(undo));
    }

    // Sets a property, remembering for the root how to put back what it held.
    void SetProperty(BindableObject& target, const BindableProperty& property, Value value, int line,
                     const std::string& path) {
        Change(target, line, path, [&target, &property, value] { target.SetValue(property, value); },
               Restorer(target, property));
    }
    void SetBinding(BindableObject& target, const BindableProperty& property, Binding binding, int line,
                    const std::string& path) {
        Change(target, line, path, [&target, &property, binding] { target.SetBinding(property, binding); },
               Restorer(target, property));
    }
    std::function<void()> Restorer(BindableObject& target, const BindableProperty& property) {
        if (&target != &root_)
            return {};
        bool wasSet = target.IsSet(property);
        Value old = target.GetValue(property);
        std::optional<Binding> oldBinding;
        if (auto* binding = target.GetBinding(property))
            oldBinding = *binding;
        return [&target, &property, wasSet, old, oldBinding] {
            target.RemoveBinding(property);
            if (oldBinding)
                target.SetBinding(property, *oldBinding);
            else if (wasSet)
                target.SetValue(property, old);
            else
                target.ClearValue(property);
        };
    }

    // ---- The root ------------------------------------------------------------------------------------------

    void CheckRoot(const MarkupElement& node) {
        if (node.IsLanguageType)
            Fail(node.Line, node.Path, "the root element must be a page, view or application type");
        bool isInstance = false;
        if (const auto* type = TypeRegistry::Instance().Find(node.TypeName))
            isInstance = type->IsInstance(root_);
        else if (node.TypeName == "Application")
            // The application is no element type that markup creates, only one it describes.
            isInstance = dynamic_cast<Application*>(&root_) != nullptr;
        else
            Fail(node.Line, node.Path, "unknown type " + Quoted(node.TypeName));
        auto rootType = TypeName(typeid(root_));
        if (!isInstance)
            Fail(node.Line, node.Path, "the markup describes a " + node.TypeName + ", which " + rootType + " is not");
        if (node.Class && ShortName(*node.Class) != ShortName(rootType))
            Fail(node.Line, node.Path, "the markup is for class " + Quoted(*node.Class) + ", not " + rootType);
    }

    // ---- Elements ------------------------------------------------------------------------------------------

    void Fill(BindableObject& target, const MarkupElement& node, bool keyAllowed) {
        if (node.Key && !keyAllowed)
            Fail(node.Line, node.Path, "x:Key is allowed only on a resource");
        if (node.TypeArguments)
            Fail(node.Line, node.Path, "x:TypeArguments is allowed only on OnPlatform");
        if (node.Class && &target != &root_)
            Fail(node.Line, node.Path, "x:Class is allowed only on the root element");
        if (node.Name)
            GiveName(target, node);

        for (const auto& property : node.PropertyElements)
            if (property.Name == "Resources")
                ApplyResources(target, node, property);
        for (const auto& attribute : node.Attributes)
            ApplyAttribute(target, node, attribute);
        for (const auto& property : node.PropertyElements)
            if (property.Name != "Resources")
                ApplyPropertyElement(target, node, property);
        ApplyContent(target, node);
    }

    void GiveName(BindableObject& target, const MarkupElement& node) {
        auto* element = dynamic_cast<Element*>(&target);
        if (!element)
            Fail(node.Line, node.Path, "x:Name is allowed only on an element");
        if (!names_.insert(*node.Name).second)
            Fail(node.Line, node.Path, "the name " + Quoted(*node.Name) + " is given twice");
        auto oldName = element->Name();
        Change(target, node, [element, name = *node.Name] { element->SetName(name); },
               [element, oldName] { element->SetName(oldName); });
    }

    std::shared_ptr<BindableObject> CreateElement(const MarkupElement& node, bool keyAllowed) {
        const auto* type = TypeRegistry::Instance().Find(node.TypeName);
        if (!type)
            Fail(node.Line, node.Path, "unknown type " + Quoted(node.TypeName));
        if (!type->Create)
            Fail(node.Line, node.Path, "type " + Quoted(node.TypeName) + " cannot be created");
        auto created = Guard(node.Line, node.Path, [&] { return type->Create(); });
        Fill(*created, node, keyAllowed);
        return created;
    }

    // What an element of the markup stands for as a value: a new element, a style, a per-platform value or one
    // of the language's own values.
    Value BuildValue(const MarkupElement& node, bool keyAllowed) {
        if (node.IsLanguageType)
            return BuildLanguageValue(node);
        if (node.TypeName == "OnPlatform")
            return BuildOnPlatform(node);
        if (node.TypeName == "Style")
            return BuildStyle(node);
        if (node.TypeName == "ResourceDictionary")
            Fail(node.Line, node.Path, "a resource dictionary stands only in Resources");
        return Value(CreateElement(node, keyAllowed));
    }

    static void CheckPlainValue(const MarkupElement& node) {
        if (!node.Attributes.empty() || !node.PropertyElements.empty() || !node.Children.empty() || node.Name)
            Fail(node.Line, node.Path, "x:" + node.TypeName + " holds only its text");
    }

    Value BuildLanguageValue(const MarkupElement& node) {
        CheckPlainValue(node);
        auto text = node.Text.value_or("");
        return Guard(node.Line, node.Path, [&]() -> Value {
            if (node.TypeName == "String")
                return Value(text);
            if (node.TypeName == "Double")
                return Value(TextConversion<double>::FromText(text));
            if (node.TypeName == "Int32")
                return Value(TextConversion<int>::FromText(text));
            if (node.TypeName == "Boolean")
                return Value(TextConversion<bool>::FromText(text));
            throw FormatError("unknown type x:" + node.TypeName);
        });
    }

    // ---- Per-platform values -------------------------------------------------------------------------------

    Value BuildOnPlatform(const MarkupElement& node) {
        if (!node.TypeArguments)
            Fail(node.Line, node.Path, "OnPlatform needs x:TypeArguments");
        const auto& type = *node.TypeArguments;
        if (type == "x:String")
            return MakeOnPlatform<std::string>(node);
        if (type == "x:Double")
            return MakeOnPlatform<double>(node);
        if (type == "x:Int32")
            return MakeOnPlatform<int>(node);
        if (type == "x:Boolean")
            return MakeOnPlatform<bool>(node);
        if (type == "Color")
            return MakeOnPlatform<Color>(node);
        if (type == "Thickness")
            return MakeOnPlatform<Thickness>(node);
        if (type == "GridLength")
            return MakeOnPlatform<GridLength>(node);
        Fail(node.Line, node.Path, "OnPlatform cannot hold values of type " + Quoted(type));
    }

    // <OnPlatform x:TypeArguments="x:Double" iOS="40" Android="45"/> or with <On Platform="iOS, Android" Value="40"/>.
    template <class T>
    Value MakeOnPlatform(const MarkupElement& node) {
        OnPlatform<T> value;
        auto assign = [&](const std::string& platform, const std::string& text, int line, const std::string& path) {
            auto converted = Guard(line, path, [&] { return FromText<T>(text); });
            if (platform == "iOS")
                value.iOS = converted;
            else if (platform == "Android")
                value.Android = converted;
            else if (platform == "Default")
                value.Default = converted;
            else
                Fail(line, path, "OnPlatform has no platform " + Quoted(platform));
        };
        for (const auto& attribute : node.Attributes) {
            auto* text = std::get_if<std::string>(&attribute.Value);
            if (!attribute.Owner.empty() || !text)
                Fail(attribute.Line, node.Path, "OnPlatform takes plain texts for iOS, Android and Default");
            assign(attribute.Name, *text, attribute.Line, node.Path);
        }
        if (!node.PropertyElements.empty() || node.Text || node.Name)
            Fail(node.Line, node.Path, "OnPlatform holds only On elements");
        for (const auto& on : node.Children) {
            if (on.IsLanguageType || on.TypeName != "On")
                Fail(on.Line, on.Path, "OnPlatform holds only On elements");
            std::optional<std::string> platforms;
            std::optional<std::string> text;
            for (const auto& attribute : on.Attributes) {
                auto* plain = std::get_if<std::string>(&attribute.Value);
                if (!attribute.Owner.empty() || !plain || (attribute.Name != "Platform" && attribute.Name != "Value"))
                    Fail(attribute.Line, on.Path, "On takes a plain Platform and Value");
                (attribute.Name == "Platform" ? platforms : text) = *plain;
            }
            if (!platforms || !text || !on.Children.empty() || !on.PropertyElements.empty())
                Fail(on.Line, on.Path, "On needs a Platform and a Value");
            for (auto platform : TextParsing::Split(*platforms, ","))
                assign(std::string(platform), *text, on.Line, on.Path);
        }
        return Value(value);
    }

    // ---- Styles --------------------------------------------------------------------------------------------

    Value BuildStyle(const MarkupElement& node) {
        std::optional<std::string> targetType;
        for (const auto& attribute : node.Attributes) {
            auto* text = std::get_if<std::string>(&attribute.Value);
            if (attribute.Owner.empty() && attribute.Name == "TargetType" && text)
                targetType = *text;
            else
                Fail(attribute.Line, node.Path, "a style takes only TargetType (a type name)");
        }
        if (!targetType)
            Fail(node.Line, node.Path, "a style needs a TargetType");
        if (node.Name || node.Text)
            Fail(node.Line, node.Path, "a style holds only setters");
        const auto* type = TypeRegistry::Instance().Find(*targetType);
        if (!type)
            Fail(node.Line, node.Path, "unknown type " + Quoted(*targetType));
        if (!type->Create)
            Fail(node.Line, node.Path, "a style cannot target the abstract type " + Quoted(*targetType));
        // An element of the target type answers which properties it has and converts texts as it would.
        auto prototype = Guard(node.Line, node.Path, [&] { return type->Create(); });
        auto style = std::make_shared<Style>(*targetType, type->IsInstance);

        std::vector<const MarkupElement*> setters;
        for (const auto& child : node.Children)
            setters.push_back(&child);
        for (const auto& property : node.PropertyElements) {
            if (property.Name != "Setters" || property.Owner != "Style")
                Fail(property.Line, property.Path, "a style has no property " + Quoted(property.Name));
            for (const auto& child : property.Elements)
                setters.push_back(&child);
        }
        for (const auto* setter : setters)
            AddSetter(*style, *prototype, *setter);
        return Value(style);
    }

    void AddSetter(Style& style, BindableObject& prototype, const MarkupElement& node) {
        if (node.IsLanguageType || node.TypeName != "Setter")
            Fail(node.Line, node.Path, "a style holds only Setter elements");
        const BindableProperty* property = nullptr;
        const MarkupValue* value = nullptr;
        int valueLine = node.Line;
        for (const auto& attribute : node.Attributes) {
            if (!attribute.Owner.empty())
                Fail(attribute.Line, node.Path, "a setter takes only Property and Value");
            if (attribute.Name == "Property") {
                auto* name = std::get_if<std::string>(&attribute.Value);
                if (!name)
                    Fail(attribute.Line, node.Path, "a setter's Property is a property name");
                property = FindStyleProperty(style, prototype, *name, attribute.Line, node.Path);
            } else if (attribute.Name == "Value") {
                value = &attribute.Value;
                valueLine = attribute.Line;
            } else {
                Fail(attribute.Line, node.Path, "a setter takes only Property and Value");
            }
        }
        if (!property)
            Fail(node.Line, node.Path, "a setter needs a Property");

        Value converted;
        if (value) {
            if (std::holds_alternative<BindingMarkup>(*value))
                Fail(valueLine, node.Path, "a setter's value cannot be a binding");
            auto resolved = ResolveValue(*property, *value, prototype, valueLine, node.Path);
            if (!resolved)
                return; // an OnPlatform without a value for this platform sets nothing
            converted = *resolved;
        } else if (node.PropertyElements.size() == 1 && node.PropertyElements[0].Name == "Value" &&
                   node.PropertyElements[0].Elements.size() == 1) {
            const auto& element = node.PropertyElements[0].Elements[0];
            converted = BuildValue(element, false);
            valueLine = element.Line;
        } else {
            Fail(node.Line, node.Path, "a setter needs one Value");
        }
        Guard(valueLine, node.Path, [&] { style.Add(*property, converted); });
    }

    static const BindableProperty* FindStyleProperty(const Style& style, const BindableObject& prototype,
                                                     const std::string& name, int line, const std::string& path) {
        auto dot = name.find('.');
        if (dot != std::string::npos) {
            auto& registry = TypeRegistry::Instance();
            if (auto* attached = registry.FindAttachedProperty(name.substr(0, dot), name.substr(dot + 1)))
                return attached;
            Fail(line, path, "unknown attached property " + Quoted(name));
        }
        if (auto* property = prototype.FindProperty(name))
            return property;
        Fail(line, path, style.TargetTypeName() + " has no property " + Quoted(name));
    }

    // ---- Resources -----------------------------------------------------------------------------------------

    void ApplyResources(BindableObject& target, const MarkupElement& node, const MarkupPropertyElement& property) {
        auto* application = dynamic_cast<Application*>(&target);
        if (!application)
            Fail(property.Line, property.Path, node.TypeName + " has no resources");
        if (property.Text)
            Fail(property.Line, property.Path, "resources are elements, not text");

        // The entries stand directly in Resources, or in one ResourceDictionary element there.
        const std::vector<MarkupElement>* entries = &property.Elements;
        if (property.Elements.size() == 1 && !property.Elements[0].IsLanguageType &&
            property.Elements[0].TypeName == "ResourceDictionary") {
            const auto& dictionary = property.Elements[0];
            if (!dictionary.Attributes.empty() || !dictionary.PropertyElements.empty() || dictionary.Text ||
                dictionary.Name || dictionary.Key)
                Fail(dictionary.Line, dictionary.Path, "a resource dictionary holds only keyed entries");
            entries = &dictionary.Children;
        }

        auto resources = std::make_shared<ResourceDictionary>();
        // Later entries and the rest of the tree may refer to earlier entries.
        scopes_.push_back(resources);
        for (const auto& entry : *entries) {
            if (!entry.Key)
                Fail(entry.Line, entry.Path, "a resource needs an x:Key");
            auto value = BuildValue(entry, true);
            Guard(entry.Line, entry.Path, [&] { resources->Add(*entry.Key, value); });
        }
        // Setting the dictionary cannot fail; as the root's last change it needs no way back.
        finalSteps_.push_back(
            {[application, resources] { application->SetResources(resources); }, {}, property.Line, property.Path});
    }

    Value LookUpResource(const std::string& key, int line, const std::string& path) const {
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
            if (auto* value = (*scope)->TryGetValue(key))
                return *value;
        auto* application = Application::Current();
        if (application && application != &root_)
            if (auto* value = application->Resources().TryGetValue(key))
                return *value;
        Fail(line, path, "no resource " + Quoted(key));
    }

    // ---- Attributes ----------------------------------------------------------------------------------------

    void ApplyAttribute(BindableObject& target, const MarkupElement& node, const MarkupAttribute& attribute) {
        if (!attribute.Owner.empty()) {
            if (auto* property = FindOwnedProperty(target, attribute.Owner, attribute.Name)) {
                ApplyValue(target, *property, attribute.Value, attribute.Line, node.Path);
                return;
            }
            Fail(attribute.Line, node.Path,
                 "unknown attached property " + Quoted(attribute.Owner + "." + attribute.Name));
        }
        if (auto* property = target.FindProperty(attribute.Name)) {
            ApplyValue(target, *property, attribute.Value, attribute.Line, node.Path);
            return;
        }
        if (auto* event = target.FindEvent(attribute.Name)) {
            Subscribe(target, *event, attribute, node.Path);
            return;
        }
        Fail(attribute.Line, node.Path, node.TypeName + " has no property or event " + Quoted(attribute.Name));
    }

    // Owner.Name: an attached property of Owner, or a property of the element's own type (or a base) written
    // with its type.
    static const BindableProperty* FindOwnedProperty(BindableObject& target, const std::string& owner,
                                                     const std::string& name) {
        if (auto* attached = TypeRegistry::Instance().FindAttachedProperty(owner, name))
            return attached;
        const auto* type = TypeRegistry::Instance().Find(owner);
        if (type && type->IsInstance(target))
            return target.FindProperty(name);
        return nullptr;
    }

    // The value a plain text, static resource or per-platform text stands for, converted to the property's
    // type; nothing when an OnPlatform has no value for this platform.
    std::optional<Value> ResolveValue(const BindableProperty& property, const MarkupValue& value,
                                      const BindableObject& target, int line, const std::string& path) {
        std::optional<std::string> text;
        if (auto* plain = std::get_if<std::string>(&value))
            text = *plain;
        else if (auto* perPlatform = std::get_if<OnPlatformMarkup>(&value)) {
            text = PlatformText(*perPlatform);
            if (!text)
                return std::nullopt;
        } else if (auto* resource = std::get_if<StaticResourceMarkup>(&value)) {
            auto found = LookUpResource(resource->Key, line, path);
            return Guard(line, path, [&] { return property.Convert(found); });
        }
        if (!text)
            Fail(line, path, "a binding is not a value here");
        return Guard(line, path, [&] { return FromText(property, *text, target); });
    }

    void ApplyValue(BindableObject& target, const BindableProperty& property, const MarkupValue& value, int line,
                    const std::string& path) {
        if (auto* binding = std::get_if<BindingMarkup>(&value)) {
            auto mode = binding->Mode ? Guard(line, path, [&] { return ParseEnum<BindingMode>(*binding->Mode); })
                                      : BindingMode::Default;
            SetBinding(target, property, Binding(binding->Path, mode, binding->StringFormat.value_or("")), line, path);
            return;
        }
        if (auto resolved = ResolveValue(property, value, target, line, path))
            SetProperty(target, property, *resolved, line, path);
    }

    void Subscribe(BindableObject& target, IEvent& event, const MarkupAttribute& attribute, const std::string& path) {
        auto* name = std::get_if<std::string>(&attribute.Value);
        if (!name)
            Fail(attribute.Line, path, "event " + Quoted(attribute.Name) + " takes a handler name");
        const auto* handler = handlers_.Find(*name);
        if (!handler)
            Fail(attribute.Line, path, "no handler " + Quoted(*name) + " for event " + Quoted(attribute.Name));
        auto subscription = std::make_shared<EventSubscription>();
        Change(target, attribute.Line, path,
               [&event, handler = *handler, subscription] { *subscription = event.SubscribeGeneric(handler); },
               [subscription] { subscription->Unsubscribe(); });
    }

    // ---- Property elements and content ---------------------------------------------------------------------

    void ApplyPropertyElement(BindableObject& target, const MarkupElement& node,
                              const MarkupPropertyElement& property) {
        const auto* owner = TypeRegistry::Instance().Find(property.Owner);
        bool ownProperty = owner && owner->IsInstance(target);
        if (ownProperty && AddToCollection(target, property))
            return;
        const BindableProperty* bindable = nullptr;
        if (auto* attached = TypeRegistry::Instance().FindAttachedProperty(property.Owner, property.Name))
            bindable = attached;
        else if (ownProperty)
            bindable = target.FindProperty(property.Name);
        if (!bindable)
            Fail(property.Line, property.Path,
                 node.TypeName + " has no property " + Quoted(property.Owner + "." + property.Name));

        if (property.Text) {
            ApplyValue(target, *bindable, *property.Text, property.Line, property.Path);
            return;
        }
        if (property.Elements.size() != 1)
            Fail(property.Line, property.Path, property.Owner + "." + property.Name + " takes one value");
        const auto& element = property.Elements[0];
        auto value = BuildValue(element, false);
        auto converted = Guard(element.Line, element.Path, [&] { return bindable->Convert(value); });
        SetProperty(target, *bindable, converted, element.Line, element.Path);
    }

    // The collections markup fills element by element; false when the property is none of them.
    bool AddToCollection(BindableObject& target, const MarkupPropertyElement& property) {
        if (property.Text)
            return false;
        if (auto* layout = dynamic_cast<Layout*>(&target); layout && property.Name == "Children") {
            for (const auto& child : property.Elements)
                AddItem<View>(target, layout->Children(), child, "Children");
            return true;
        }
        if (auto* grid = dynamic_cast<Grid*>(&target)) {
            if (property.Name == "RowDefinitions") {
                for (const auto& child : property.Elements)
                    AddItem<RowDefinition>(target, grid->RowDefinitions(), child, "RowDefinitions");
                return true;
            }
            if (property.Name == "ColumnDefinitions") {
                for (const auto& child : property.Elements)
                    AddItem<ColumnDefinition>(target, grid->ColumnDefinitions(), child, "ColumnDefinitions");
                return true;
            }
        }
        if (auto* view = dynamic_cast<View*>(&target); view && property.Name == "GestureRecognizers") {
            for (const auto& child : property.Elements)
                AddItem<GestureRecognizer>(target, view->GestureRecognizers(), child, "GestureRecognizers");
            return true;
        }
        return false;
    }

    template <class T>
    void AddItem(BindableObject& target, ObservableCollection<std::shared_ptr<T>>& collection,
                 const MarkupElement& node, const std::string& what) {
        if (node.IsLanguageType)
            Fail(node.Line, node.Path, what + " holds elements, not x:" + node.TypeName);
        auto item = std::dynamic_pointer_cast<T>(CreateElement(node, false));
        if (!item)
            Fail(node.Line, node.Path, what + " cannot hold a " + node.TypeName);
        Change(target, node, [&collection, item] { collection.Add(item); },
               [&collection, item] { collection.Remove(item); });
    }

    void ApplyContent(BindableObject& target, const MarkupElement& node) {
        if (node.Text) {
            auto* text = target.FindProperty("Text");
            if (!text)
                Fail(node.Line, node.Path, node.TypeName + " takes no text");
            ApplyValue(target, *text, *node.Text, node.Line, node.Path);
        }
        if (node.Children.empty())
            return;
        if (auto* layout = dynamic_cast<Layout*>(&target)) {
            for (const auto& child : node.Children)
                AddItem<View>(target, layout->Children(), child, node.TypeName);
            return;
        }
        auto* content = target.FindProperty("Content");
        if (!content)
            Fail(node.Children[0].Line, node.Children[0].Path, node.TypeName + " takes no content");
        if (node.Children.size() != 1)
            Fail(node.Children[1].Line, node.Children[1].Path, node.TypeName + " takes one content view");
        const auto& child = node.Children[0];
        auto value = BuildValue(child, false);
        auto converted = Guard(child.Line, child.Path, [&] { return content->Convert(value); });
        SetProperty(target, *content, converted, child.Line, child.Path);
    }

    BindableObject& root_;
    const MarkupHandlers& handlers_;
    std::vector<Step> rootSteps_;
    // Root changes that need no way back, applied after the others.
    std::vector<Step> finalSteps_;
    std::set<std::string> names_;
    std::vector<std::shared_ptr<ResourceDictionary>> scopes_;
};

} // namespace

void Markup::SetResourceLoader(ResourceLoader loader) {
    std::lock_guard lock(LoaderMutex());
    InstalledLoader() = std::move(loader);
}

std::optional<std::string> Markup::MarkupFor(std::string_view typeName) {
    ResourceLoader loader;
    {
        std::lock_guard lock(LoaderMutex());
        loader = InstalledLoader();
    }
    if (!loader)
        return std::nullopt;
    return loader(typeName);
}

void Markup::Load(BindableObject& root, std::string_view text, const MarkupHandlers& handlers) {
    auto document = MarkupParser::Parse(text);
    Builder builder(root, handlers);
    builder.Run(document);
}

} // namespace Platform::Forms
