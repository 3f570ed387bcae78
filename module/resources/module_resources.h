// The module's resource table (TYPE, HDLR, MFLG, HDVS and the control menus).
#pragma once

#include <kelvarin/kvx.h>

KVX_EXPORT const KvxResource KVX_RESOURCES[];
