#pragma once

#include "Classes.h"

#include <QMainWindow>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class QApplication;
class QScrollArea;
class TEdit;
class TLabel;
class TMainMenu;
class TMenuItem;

// ---- Window definitions: what a form is built from, as plain data ----

struct TLabelDef {
    std::string Name;
    int Left, Top, Width, Height;
    std::string Caption;
    std::string FocusControl; // the box it names, for screen readers
};

struct TEditDef {
    std::string Name;
    int Left, Top, Width, Height;
    int TabOrder;
};

struct TMenuItemDef {
    std::string Name;
    std::string Caption;
    std::string OnClick; // handler name; empty for none
    std::vector<TMenuItemDef> Items;
};

struct TMainMenuDef {
    std::string Name;
    std::vector<TMenuItemDef> Items;
};

struct TFormDef {
    std::string Name;
    std::string ClassName;
    int Left, Top, Width, Height; // outer frame, in pixels
    std::string Caption;
    std::string FontName;
    int FontHeight;
    int PixelsPerInch;
    int TextHeight;
    std::string OnCreate;
    std::vector<TLabelDef> Labels;
    std::vector<TEditDef> Edits;
    TMainMenuDef Menu;
};

// How a definition meets its form class: component names to the form's
// reference fields, handler names to its methods.
using TComponentRef = std::variant<TLabel**, TEdit**, TMainMenu**, TMenuItem**>;

struct TBindings {
    std::map<std::string, TComponentRef> Components;
    std::map<std::string, TNotifyEvent> Events;
};

// ---- The form ----

class TForm : public QMainWindow, public TObject {
public:
    TForm();
    ~TForm() override;

    std::string Caption() const;

    // The size of the controls' area; scroll bars appear when the client
    // area is smaller.
    QSize ContentExtent() const;
    QScrollArea* ScrollBox() const { return scroll_; }

protected:
    // Builds every component of `def`, fills the bound references, scales
    // for the screen, then fires the creation event.
    void Load(const TFormDef& def, const TBindings& bindings);

    bool event(QEvent* event) override;

private:
    void BuildMenu(const TFormDef& def, const TBindings& bindings);
    void ScaleForScreen(const TFormDef& def);
    void FitOuterFrame();

    QScrollArea* scroll_ = nullptr;
    QWidget* client_ = nullptr;
    std::vector<TLabel*> labels_;
    std::vector<TEdit*> edits_; // in tab order
    std::unique_ptr<TMainMenu> menu_;
    QSize outerSize_;
    bool frameFitted_ = false;
};

// ---- The application ----

class TApplication : public TObject {
public:
    TApplication();
    ~TApplication() override;

    void Initialize() {}
    void SetDesktopFileName(const std::string& name);

    template <class F> void CreateForm(F*& reference) {
        auto form = std::make_unique<F>();
        reference = form.get();
        if (!mainForm_) mainForm_ = form.get();
        forms_.push_back(std::move(form));
    }

    // Shows the main form and runs the event loop until it closes.
    int Run();

    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }

    // An exception that a command raised: passed to OnException when set,
    // otherwise shown in the error box.
    void HandleException(const std::exception& error);
    void ShowException(const std::exception& error);
    std::function<void(const std::exception&)> OnException;

private:
    std::unique_ptr<QApplication> qt_;
    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// Runs an event handler. The one place where exceptions from the program's
// own code stop, before they could cross Qt's event loop.
void Dispatch(const std::function<void()>& handler);

// The title of an application run from `path`: the file name up to its
// first ".", lower case after the first character.
std::string TitleFromFileName(const std::string& path);

// The error box's text: a "." is added unless the message is empty or ends
// in a character whose code is not above that of ".".
std::string ErrorBoxText(const std::string& message);

// The error box shows at most a couple of lines: a long text loses its middle.
QString ElidedForDisplay(const QString& text);
