#pragma once

// Taxi routes made for the plug-in's walk.
//
// The plug-in never steers an aircraft on the ground: it points it along a
// node's stored heading at the node's speed and leaves it to the host until
// its whole-second clock passes the node's stored length over that speed plus
// half a second; then it turns to the next node from wherever the aircraft
// got to. So a segment always lasts a whole number of seconds, and a route
// drawn as plain points drifts a little at every node and ends metres from its
// stand. After a rebuild the plug-in places an aircraft by the stored lengths
// alone (no half seconds), from the stored node points.
//
// Shaping turns a route as drawn (points to pass) into one the walk follows:
// every segment lasts a whole number of seconds (its stored length is the
// speed times that less half a second; the first one second less), is aimed
// from where the walk really is at the next point to pass, and the last two
// segments before the stand (an arrival) or the line-up (a departure) meet it
// exactly. Each stored node point is put where a walk that a rebuild placed
// on the next node reaches that node's end. So every walk, from the start or
// after any number of rebuilds, passes the same turn points, stops on the
// stand and starts its take-off roll on the centre line, at 60 frames a
// second or at 1 s steps; only when it gets there differs. A rebuild places
// the aircraft ahead of where the walk had it, along its way, by half a
// second of taxiing for each node passed since the walk began or was last
// placed (the plug-in's placement counts the stored lengths without the half
// seconds): that much of a jump no path can avoid.

#include <cstddef>

#include "tools/import/taxi_routes.h"

namespace fgimport {

// Points of a drawn route closer than this to the line through their
// neighbours are left out (the walk turns at each point it keeps, and every
// turn costs the placement half a second against the walk).
inline constexpr double kWalkPointToleranceFeet = 15.0;

// An arrival as drawn: reference at the touchdown point, the first node the
// landing roll (fixed heading) to the turn-off, then taxi points, then a last
// node of kind 1 at the stand with the stand's heading. The result keeps the
// reference, the landing roll's heading, the stand and its heading; its
// `seconds` is the ground clock (from touchdown) at which the walk stops.
TaxiRoute ShapeArrivalForWalk(const TaxiRoute& drawn);

// A departure as drawn: reference at the stand, taxi points (kind 0 or 22),
// the line-up point on the centre line (kind 22), and the end of the take-off
// roll (kind 30, the runway's heading), which the walk's roll never passes.
// The result's `seconds` is the clock (from the departure) at which the walk
// lifts off.
TaxiRoute ShapeDepartureForWalk(const TaxiRoute& drawn);

// The clock at which the walk of a shaped route enters node `index` (for an
// arrival counted from touchdown; the node count gives where it stops).
int WalkSecondsBefore(const TaxiRoute& shaped, std::size_t index, bool arrival);

}  // namespace fgimport
