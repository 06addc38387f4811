#pragma once
#include <QPointer>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <memory>

#include "options/ClockOptions.h"
#include "ui/OptionMenu.h"
#include "ui/TrayIcon.h"
#include "face/DialMarks.h"
#include "face/FaceComposer.h"
#include "face/WorldTime.h"
#include "lang/LanguageList.h"
#include "platform/Bitmap24.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/RegistryStore.h"
#include "platform/ScreenSource.h"
#include "platform/SoundPlayer.h"
#include "platform/Timer.h"
#include "platform/WindowPort.h"
#include "window/FaceDrag.h"
#include "skins/ImageCache.h"

class FaceView;
class AboutDialog;
class InfoWindow;
class BehindClock;
namespace window {
class AutoFade;
}

// What the clock window is given from outside; anything left null gets the real thing.
struct ClockServices {
    IClock* clock = nullptr;
    IRandom* random = nullptr;
    IRegistryStore* registry = nullptr;
    ISoundPlayer* sound = nullptr;
    IScreenSource* screen = nullptr;  // the magnifier's source of desktop pixels
    QString programFolder;  // empty: the folder of the executable
    QString autostartEntry;  // empty: the user's XDG autostart entry
};

// The clock window: owner of the options, the menu, the images, the timers and the
// other windows; it forwards its handlers to the subsystem that owns each behaviour.
class ClockWindow : public QWidget, public IWindowPort {
    Q_OBJECT
public:
    explicit ClockWindow(ClockServices services = {});
    ~ClockWindow() override;

    // Start-up and shutdown sequences.
    void FormCreate();
    void FormDestroy();

    // Handlers.
    void Timer1Timer();
    void Exit1Click();
    void StayonTop1Click();
    void MouseTransparent1Click();
    void IS1Click();
    void Autostart1Click();
    void About1Click();
    void OpenSettings1Click();
    void SaveSettings1Click();
    void Default1Click(QAction* entry);
    void PopupMenu1Popup();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();
    void Timer7Timer();
    // One frame step of every layer, mech, glass, box, points (after a skin's Defs.ini
    // and after a settings file is opened).
    void stepAllLayers();
    // Runs the layer timers of the layers that animate (and Timer2 for mousephobia).
    void updateLayerTimers();
    void stepMechLayer();
    void TrayIcon1Click();
    void TrayIcon1MouseDown(Qt::MouseButton button, int x, int y);
    // Window behaviour: dragging by the face, fading, fleeing the pointer.
    void PaintBox1MouseDown(int x, int y);
    void PaintBox1MouseMove(int x, int y, bool buttonHeld);
    void PaintBox1MouseUp();
    void PaintBox1MouseEnter();
    void PaintBox1MouseLeave();
    void MousePhobiaFlight();
    void Timer6Timer();
    void KeepOnScreen();
    void GlideTo(int left, int top);
    // Zoom and transparency entries, as the menu runs them.
    void N502Click() { selectGroup(OptionGroup::Zoom, 0); }
    void N751Click() { selectGroup(OptionGroup::Zoom, 1); }
    void N1001Click() { selectGroup(OptionGroup::Zoom, 2); }
    void N1501Click() { selectGroup(OptionGroup::Zoom, 3); }
    void N2001Click() { selectGroup(OptionGroup::Zoom, 4); }
    void NoTransparent1Click() { selectGroup(OptionGroup::Transparency, 0); }
    void N101Click() { selectGroup(OptionGroup::Transparency, 1); }
    void N201Click() { selectGroup(OptionGroup::Transparency, 2); }
    void N301Click() { selectGroup(OptionGroup::Transparency, 3); }
    void N401Click() { selectGroup(OptionGroup::Transparency, 4); }
    void N501Click() { selectGroup(OptionGroup::Transparency, 5); }
    void N601Click() { selectGroup(OptionGroup::Transparency, 6); }
    void N701Click() { selectGroup(OptionGroup::Transparency, 7); }
    void N801Click() { selectGroup(OptionGroup::Transparency, 8); }
    void N901Click() { selectGroup(OptionGroup::Transparency, 9); }
    // Runs the click of a menu entry by its component name, as the menu would.
    void clickMenu(const QString& name);

    // IWindowPort
    WindowRect geometry() const override;
    void move(int left, int top) override;
    void resizeFace(int width, int height) override;
    void setOpacity(int alpha) override;
    int opacity() const override;
    void setStayOnTop(bool on) override;
    void present(const Bitmap24& face) override;
    WindowRect screenRect() const override;
    WindowRect workArea() const override;
    QPoint cursorPos() const override;
    bool ctrlOrAltDown() const override;
    void setMoveCursor(bool on) override;

    // State of the clock window.
    QString ProgramFolder;
    QString SkinFolder;
    QString SkinName;
    std::unique_ptr<Bitmap24> MechFrame;
    Bitmap24 MaskImage;
    std::unique_ptr<Bitmap24> GlassFrame;
    std::unique_ptr<Bitmap24> BoxFrame;
    std::unique_ptr<Bitmap24> PointsFrame;
    std::unique_ptr<Bitmap24> WorkImage;
    Bitmap24 ScreenImage;
    DragState Drag;  // Dragging and DragOrigin
    double DistanceDivisor = 0;
    QString DistanceSuffix;
    QString OwnerName;
    bool ClockVisible = false;
    bool ChimeLatch = false;
    DialRect dialRect;
    ClockOptions Options;
    // Decoded frames of the current skin; emptied by every skin switch.
    ImageCache Cache;
    InfoWindow* Form3 = nullptr;  // the information window, owned
    // Null when the desktop refused the icon; the clock runs on without it.
    std::unique_ptr<ClockTrayIcon> TrayIcon1;
    // The About window while it is open.
    QPointer<AboutDialog> Form2;
    // The language list and the texts it applies.
    LanguageList Languages{Options};

    Timer Timer1{200, false};
    Timer Timer2{200, true};
    Timer Timer3{200, true};
    Timer Timer4{200, true};
    Timer Timer5{200, true};
    Timer Timer6{3000, false, true};
    Timer Timer7{60000, false};

    OptionMenu* PopupMenu1() const { return menu_; }
    FaceView* PaintBox1() const { return paintBox_; }
    const WorldTimeResult& lastWorldTime() const { return lastWorldTime_; }
    bool faceBusy() const { return faceBusy_; }
    IClock& clock() const { return *clock_; }
    IRandom& random() const { return *random_; }
    IRegistryStore& registry() const { return *registry_; }
    ISoundPlayer& sound() const { return *sound_; }
    window::AutoFade& fade() const { return *fade_; }
    // Check marks follow the options after any change made outside the menu.
    void syncMenu();
    // The information window, once it exists.
    QWidget* infoWindow() const;
    // Views that show options (menu, information window) follow a load of the options.
    void optionsLoaded();
    // The per-user store: read and applied at start-up, written at exit and every minute.
    void loadSettings();
    void saveSettings();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void onMenuClick(const MenuEntry& entry, QAction* action);
    void selectGroup(OptionGroup group, int index);
    void ChooseFaceInterval();
    void applyStoredZoom();
    void recomposeAfterMove();

    ClockServices services_;
    std::unique_ptr<IClock> ownClock_;
    std::unique_ptr<IRandom> ownRandom_;
    std::unique_ptr<IRegistryStore> ownRegistry_;
    std::unique_ptr<ISoundPlayer> ownSound_;
    IClock* clock_ = nullptr;
    IRandom* random_ = nullptr;
    IRegistryStore* registry_ = nullptr;
    ISoundPlayer* sound_ = nullptr;
    std::unique_ptr<IScreenSource> ownScreen_;
    IScreenSource* screen_ = nullptr;
    std::unique_ptr<BehindClock> behind_;
    std::unique_ptr<window::AutoFade> fade_;
    QElapsedTimer uptime_;
    qint64 menuClosedAt_ = -1;

    OptionMenu* menu_ = nullptr;
    FaceView* paintBox_ = nullptr;
    WorldTimeResult lastWorldTime_;
    TextFitCache textFitCache_;
    bool faceBusy_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    int opacity_ = 255;
};
