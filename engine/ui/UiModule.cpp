/*
 * Connects the UI to the rest of the engine by describing its component classes to the registry
 * and by building a scene's UiSystem with its renderer and fonts. Template helpers add the members
 * that graphics and selectable widgets share, and each class then adds its own. InstallUi hands
 * the finished system to the scene and gives input a way to find widgets by name. It looks up
 * Platform and Input at that moment, so both must already be in the scene to be used.
 */
#include "engine/ui/UiModule.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/null/NullUiRenderer.h"
#include "engine/ui/render/RenderUiRenderer.h"
#include "engine/ui/ttf/TtfFontRasterizer.h"

namespace nl {

namespace {

// A pointer to a base class member keeps the base class in its type, so the cast turns it into a
// member of T, which is the class the builder describes. It compiles only when T derives from
// Component.
template <class T>
void Enableable(ClassBuilder<T>& b) {
  b.Operation("SetEnabled", static_cast<void (T::*)(bool)>(&Component::SetEnabled));
}

// Used by Image and Text, so a member added here reaches both. SetEnabled comes along through
// Enableable and must not be registered again by the caller.
template <class T>
void GraphicFields(ClassBuilder<T>& b) {
  b.Field("color", static_cast<Color T::*>(&Graphic::color));
  b.Field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
  b.Operation("SetAlpha", static_cast<void (T::*)(float)>(&Graphic::SetAlpha));
  Enableable(b);
}

// Used by Button, Toggle, Slider, Scrollbar and InputField. The casts serve the same purpose as in
// Enableable: each names a Selectable member as a member of T.
template <class T>
void SelectableFields(ClassBuilder<T>& b) {
  b.Field("interactable", static_cast<bool T::*>(&Selectable::interactable));
  b.EnumField("transition", static_cast<SelectableTransition T::*>(&Selectable::transition),
              {{"none", SelectableTransition::None}, {"colorTint", SelectableTransition::ColorTint}});
  b.Field("normalColor", static_cast<Color T::*>(&Selectable::normalColor));
  b.Field("highlightedColor", static_cast<Color T::*>(&Selectable::highlightedColor));
  b.Field("pressedColor", static_cast<Color T::*>(&Selectable::pressedColor));
  b.Field("disabledColor", static_cast<Color T::*>(&Selectable::disabledColor));
  b.Field("targetGraphic", static_cast<Ref<Graphic> T::*>(&Selectable::targetGraphic));
  b.Operation("SetInteractable", static_cast<void (T::*)(bool)>(&Selectable::SetInteractable));
  Enableable(b);
}

// Shared by Slider and Scrollbar so that both accept the same direction names. It is built during
// static initialisation, whose order across source files is not fixed, so RegisterUiComponents
// must not be called from another file's static initialiser.
const std::vector<std::pair<std::string, SliderDirection>> kDirections = {
    {"leftToRight", SliderDirection::LeftToRight},
    {"rightToLeft", SliderDirection::RightToLeft},
    {"bottomToTop", SliderDirection::BottomToTop},
    {"topToBottom", SliderDirection::TopToBottom}};

}  // namespace

// Each lambda describes one class by tying strings to member pointers. Level data refers to
// classes, fields and enum values through these strings, so renaming one calls for the same change
// in the data, while a C++ member can be renamed freely if its string stays. A member not listed,
// such as Toggle::SetIsOnWithoutNotify, has no registered name.
void RegisterUiComponents(ComponentRegistry& reg) {
  reg.Register<Canvas>("Canvas", [](ClassBuilder<Canvas>& b) {
    b.Field("drawing", &Canvas::drawing)
        .Field("scaling", &Canvas::scaling)
        .Field("hitTesting", &Canvas::hitTesting)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Operation("SetDrawing", &Canvas::SetDrawing)
        .Operation("SetScaling", &Canvas::SetScaling)
        .Operation("SetHitTesting", &Canvas::SetHitTesting)
        .Operation("SetSwitches", &Canvas::SetSwitches);
  });
  // Neither this class nor Canvas goes through Enableable, so neither gets a SetEnabled operation
  // here.
  reg.Register<RectTransform>("RectTransform", [](ClassBuilder<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
  });
  // There is no rectangle to register: drawing and hit testing take the clip from the layout of
  // the object that holds the mask.
  reg.Register<RectMask>("RectMask", [](ClassBuilder<RectMask>& b) { Enableable(b); });
  reg.Register<Image>("Image", [](ClassBuilder<Image>& b) {
    GraphicFields(b);
    // Tessellate reads the fill settings only for type "filled". Nothing here limits fillAmount;
    // the draw list builder clamps it to 0..1 and leaves out a filled image at 0.
    b.Field("sprite", &Image::sprite)
        .EnumField("type", &Image::type,
                   {{"simple", ImageType::Simple}, {"sliced", ImageType::Sliced}, {"filled", ImageType::Filled}})
        .EnumField("fillMethod", &Image::fillMethod,
                   {{"horizontal", FillMethod::Horizontal},
                    {"vertical", FillMethod::Vertical},
                    {"radial360", FillMethod::Radial360}})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("backdrop", &Image::backdrop)
        .Operation("SetFillAmount", &Image::SetFillAmount)
        .Operation("SetSpriteName", &Image::SetSpriteName);
  });
  reg.Register<Text>("Text", [](ClassBuilder<Text>& b) {
    GraphicFields(b);
    // The alignment names bind to enumerators whose order carries meaning: HorizontalOf takes the
    // value modulo 3 and VerticalOf divides it by 3. LowerCenter is 7, which gives 1 for centre
    // and 2 for lower, so reordering the enum would misplace text.
    b.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .EnumField("fontStyle", &Text::fontStyle, {{"normal", FontStyle::Normal}, {"bold", FontStyle::Bold}})
        .EnumField("alignment", &Text::alignment,
                   {{"upperLeft", TextAlign::UpperLeft},
                    {"upperCenter", TextAlign::UpperCenter},
                    {"upperRight", TextAlign::UpperRight},
                    {"middleLeft", TextAlign::MiddleLeft},
                    {"middleCenter", TextAlign::MiddleCenter},
                    {"middleRight", TextAlign::MiddleRight},
                    {"lowerLeft", TextAlign::LowerLeft},
                    {"lowerCenter", TextAlign::LowerCenter},
                    {"lowerRight", TextAlign::LowerRight}})
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Operation("SetText", &Text::SetText);
  });
  reg.Register<Button>("Button", [](ClassBuilder<Button>& b) {
    SelectableFields(b);
    b.Field("onClick", &Button::onClick)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Operation("Click", &Button::Click);
  });
  reg.Register<Toggle>("Toggle", [](ClassBuilder<Toggle>& b) {
    SelectableFields(b);
    // A direct write to the isOn field bypasses SetIsOn: it fires no event and leaves the
    // checkmark as it was. Toggle::Awake brings the checkmark in line with the value present at
    // that time; later changes should use the operation.
    b.Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn);
  });
  reg.Register<Slider>("Slider", [](ClassBuilder<Slider>& b) {
    SelectableFields(b);
    b.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .EnumField("direction", &Slider::direction, kDirections)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("valueText", &Slider::valueText)
        .Field("valueDecimals", &Slider::valueDecimals)
        .Field("keyStep", &Slider::keyStep)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
  });
  reg.Register<Scrollbar>("Scrollbar", [](ClassBuilder<Scrollbar>& b) {
    SelectableFields(b);
    b.Field("value", &Scrollbar::value)
        .Field("size", &Scrollbar::size)
        .EnumField("direction", &Scrollbar::direction, kDirections)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Operation("SetValue", &Scrollbar::SetValue);
  });
  reg.Register<InputField>("InputField", [](ClassBuilder<InputField>& b) {
    SelectableFields(b);
    // The caret takes its position, height and colour from textComponent. Without one it falls
    // back to the field's own rectangle, font size 24 and black.
    b.Field("text", &InputField::text)
        .EnumField("contentType", &InputField::contentType,
                   {{"standard", InputContentType::Standard}, {"digits", InputContentType::Digits}})
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Operation("SetText", &InputField::SetText)
        .Operation("ActivateInputField", &InputField::ActivateInputField)
        .Operation("DeactivateInputField", &InputField::DeactivateInputField);
  });
  reg.Register<ScrollRect>("ScrollRect", [](ClassBuilder<ScrollRect>& b) {
    b.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Operation("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
    // ScrollRect uses neither shared helper, so it needs this call of its own to get SetEnabled.
    Enableable(b);
  });
}

UiSystem& InstallUi(Scene& scene, const UiOptions& options) {
  // A second call returns the existing system and ignores its options, so the first caller settles
  // the renderer, fonts and cache size.
  if (UiSystem* existing = scene.Get<UiSystem>()) return *existing;
  std::unique_ptr<UiRenderer> renderer;
  if (options.drawing == UiDrawing::Renderer) renderer = std::make_unique<RenderUiRenderer>();
  else renderer = std::make_unique<NullUiRenderer>(options.record);
  FontFiles files;
  // Fonts given by the caller win over the platform's. With neither, files stays
  // default-constructed and is passed on as it is.
  if (options.fonts) files = *options.fonts;
  else if (const Platform* platform = scene.Get<Platform>()) files = platform->SystemFonts();
  auto ui = std::make_unique<UiSystem>(scene, std::move(renderer), MakeFonts(files));
  ui->GetFonts().SetCacheLimit(options.textCacheBytes);
  // Taken before the move, since ui gives up its pointer on the next line. The input locator below
  // holds this same reference, so it must not be called after the UI system is destroyed.
  UiSystem& ref = *ui;
  scene.AddSubsystem(std::move(ui));
  // Scripted clicks may come in the first frame, before the UI polls: give input the locator now.
  if (Input* input = scene.Get<Input>())
    input->SetWidgetLocator([&ref](const std::string& name) { return ref.Locate(name); });
  return ref;
}

// The returned Fonts is handed its own rasterizer built from the files, unlike the shared fallback
// in FontsOf, which is given a null one.
std::unique_ptr<Fonts> MakeFonts(const FontFiles& files) {
  return std::make_unique<Fonts>(std::make_unique<TtfFontRasterizer>(files));
}

// Null when the system draws through another kind of renderer, so callers must check the result. A
// non-null result does not prove that frames are recorded, because InstallUi also creates this
// renderer with record off.
NullUiRenderer* UiRecorderOf(UiSystem& ui) { return dynamic_cast<NullUiRenderer*>(&ui.Renderer()); }

}  // namespace nl
