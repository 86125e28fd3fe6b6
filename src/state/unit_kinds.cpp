/*
 * Linear searches of kUnitKinds by map code or build code, which differ for Settlers ('S' against
 * 's').
 */
#include "state/unit_kinds.h"

const UnitKind* unit_kind(char code) {
    for (const UnitKind& kind : kUnitKinds)
        if (kind.code == code) return &kind;
    return nullptr;
}

const UnitKind* unit_kind_built_by(char build_code) {
    for (const UnitKind& kind : kUnitKinds)
        if (kind.build.code == build_code) return &kind;
    return nullptr;
}
