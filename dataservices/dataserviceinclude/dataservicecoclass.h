#pragma once

#include "com/dispatch.h"
#include "com/modulelock.h"
#include "com/object.h"
#include "hostapi/hostapi.h"

// What makes a data service a COM class: its own dual interface, its class information and its error support.
// The class also derives from IKMQDataServiceImpl.
template <class Interface, const CLSID& classId, const com::TypeLibrary& library>
class KMQDataServiceCoClass : private com::ModuleLock,
                              public com::Dispatch<Interface, library>,
                              public com::ProvideClassInfo<classId, library>,
                              public com::SupportErrorInfo<Interface, IKMQDataService> {
public:
    using Interfaces =
        com::InterfaceList<Interface, IProvideClassInfo, IProvideClassInfo2, ISupportErrorInfo, IKMQDataService>;
};
