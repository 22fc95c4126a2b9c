#pragma once
// The window side of start-up and shut-down.
#include <QStringList>

#include "app/AppContext.h"

namespace orx {

class QtAppHost : public AppHost {
 public:
  // The clipboard formats travel as MIME types named after them; they need
  // no registration with the system, only their names fixed in order.
  void RegisterClipboardFormats() override;
  // The widgets need the application object; without it nothing can be shown.
  bool InitComponentSystem() override;
  void DestroyDrawingResources() override {}

  const QStringList& ClipboardFormats() const { return m_formats; }

 private:
  QStringList m_formats;
};

}  // namespace orx
