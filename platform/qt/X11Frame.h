#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// The frame the window manager will put around `window`, asked for before
// the window is first mapped (_NET_REQUEST_FRAME_EXTENTS), so that the window
// can open at its outer size at once; from its show event, when it is
// created but not yet mapped. Nothing where the display is not X11, the
// window is not created, the manager does not offer the request, or does
// not answer in time.
std::optional<QMargins> FrameExtentsBeforeMapping(const QWidget* window);

// Asks for a title bar with a close button alone on `dialog`, created but
// not yet mapped (from its show event). Window managers take that from the Motif hints Qt sets,
// except openbox: it keeps minimise (and maximise, until a fixed size
// reaches it) on every dialog and leaves them off a toolbar window alone,
// so under openbox the dialog is typed a toolbar.
void AskForCloseButtonOnly(QWidget* dialog);
