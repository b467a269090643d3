"""What the escape needs beyond the house's own geometry: the trap floor over the yard's lawn, so a
trap can be laid wherever the ghost walks outside as well as on both storeys inside."""

import plan as P
import structure
from level import Obj, box_collider, TRAP_FLOOR


def yard_trap_floor():
    """A thin surface named "Plane.040" on the trap-floor layer, flush with the top of the lawn."""
    lx0, lx1, lz0, lz1 = P.LOT
    house = (-P.HX - P.EXT / 2, P.HX + P.EXT / 2, -P.HZ - P.EXT / 2, P.HZ + P.EXT / 2)
    garage = (P.GARAGE[0], P.GARAGE[1], P.GARAGE[2], P.GARAGE[3])
    floor = Obj("Plane.040", layer=TRAP_FLOOR)
    for (x0, x1, z0, z1) in structure.rect_subtract((lx0, lx1, lz0, lz1), [house, garage, P.SHED]):
        floor.add("BoxCollider", box_collider([x1 - x0, 0.02, z1 - z0], center=[(x0 + x1) / 2, P.GROUND - 0.01,
                                                                                (z0 + z1) / 2]))
    root = Obj("KiemoSpastuGrindys")
    root.child(floor)
    return root
