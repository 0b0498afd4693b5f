/*
 * Builds a replay page by placing the caller's run data between two fixed halves of an HTML
 * document. In the browser the script parses that data once, and from then on the slider's value
 * is the one current moment: dragging it, playing and the self-test all change the slider and then
 * redraw the whole canvas, the aircraft table and the clock from it. Each redraw also records
 * where the aircraft landed on screen, which is what the self-test compares.
 */
#include "sim/picture/replay_page.h"

namespace sim {
namespace {

// This half stops inside an open script element whose JSON type keeps the browser from running it,
// so the data must follow directly and the other half must begin by closing the element. The ids
// given here are the ones the script looks up, so a renamed id has to change in both halves. The
// slider's range is 0 to 0 until the script sets it from the number of clocks.
const char* kHead = R"PAGE(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>wendrel-sim replay</title>
<style>
body { font-family: sans-serif; margin: 12px; background: #fff; color: #222; }
#bar { display: flex; gap: 12px; align-items: center; margin-bottom: 8px; }
#slider { width: 640px; }
#clock { font: bold 18px monospace; }
canvas { border: 1px solid #444; background: #f7f5ef; }
#legend span { display: inline-block; margin-right: 14px; font-size: 13px; }
#legend i { display: inline-block; width: 18px; height: 6px; margin-right: 5px; vertical-align: middle; }
table { border-collapse: collapse; font-size: 12px; margin-top: 8px; }
td, th { padding: 1px 8px; text-align: left; }
</style></head><body>
<div id="bar">
  <button id="play">Play</button>
  <input id="slider" type="range" min="0" max="0" value="0">
  <span id="clock">--:--:--</span>
  <label><input id="closeup" type="checkbox"> airport close-up</label>
</div>
<canvas id="map" width="900" height="700"></canvas>
<div id="legend"></div>
<table><thead><tr><th>tail</th><th>model</th><th>phase</th><th>altitude</th></tr></thead><tbody id="list"></tbody></table>
<pre id="selftest"></pre>
<script id="run" type="application/json">)PAGE";

// An aircraft's states line up with run.clocks, one entry per moment, empty while it is absent; an
// entry holds latitude, longitude, altitude in feet, heading in radians and an index into
// run.phases. view() scales by half the visible latitude span: the close-up's 8/60 degree on 700
// pixels gives 2625 pixels per degree, and longitudes shrink by the cosine of the latitude. Its
// remainder step carries the map over the date line: from 179 to -179 is 2 degrees, not -358.
// draw() assigns a new object to drawn instead of emptying the old one, so the self-test's earlier
// positions survive the second drawing.
const char* kTail = R"PAGE(</script>
<script>
"use strict";
var errors = 0;
window.addEventListener("error", function () { errors++; });
var run = JSON.parse(document.getElementById("run").textContent);
var canvas = document.getElementById("map");
var ctx = canvas.getContext("2d");
var slider = document.getElementById("slider");
var closeup = document.getElementById("closeup");
slider.max = Math.max(0, run.clocks.length - 1);
var drawn = {};  // aircraft index -> screen position drawn last
function esc(t) { return String(t).replace(/[&<>"]/g, function (c) { return {"&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;"}[c]; }); }

function view() {
  var lat0 = run.user[0], lon0 = run.user[1], half = 1.6;
  if (closeup.checked) {
    half = 8 / 60;
  } else if (run.cells.length) {
    var n = -90, s = 90, w = 180, e = -180;
    run.cells.forEach(function (c) { n = Math.max(n, c[0]); s = Math.min(s, c[1]); w = Math.min(w, c[2]); e = Math.max(e, c[3]); });
    lat0 = (n + s) / 2; lon0 = (w + e) / 2; half = (n - s) / 2 * 1.2;
  }
  var k = canvas.height / (2 * half), c = Math.cos(lat0 * Math.PI / 180);
  return {
    x: function (lon) { var d = ((lon - lon0 + 540) % 360) - 180; return canvas.width / 2 + d * c * k; },
    y: function (lat) { return canvas.height / 2 - (lat - lat0) * k; }
  };
}

function clockText(t) {
  function two(v) { return (v < 10 ? "0" : "") + v; }
  return two(Math.floor(t / 3600)) + ":" + two(Math.floor(t / 60) % 60) + ":" + two(t % 60);
}

function draw() {
  var at = Number(slider.value), v = view();
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  ctx.setLineDash([6, 4]); ctx.strokeStyle = "#9a8f6a"; ctx.lineWidth = 1;
  run.cells.forEach(function (c) {
    ctx.strokeRect(v.x(c[2]), v.y(c[0]), v.x(c[3]) - v.x(c[2]), v.y(c[1]) - v.y(c[0]));
  });
  ctx.setLineDash([]);
  if (closeup.checked) {
    ctx.strokeStyle = "#c9c2ad"; ctx.lineWidth = 3;
    run.paths.forEach(function (p) {
      ctx.beginPath();
      p.forEach(function (q, i) { if (i) ctx.lineTo(v.x(q[1]), v.y(q[0])); else ctx.moveTo(v.x(q[1]), v.y(q[0])); });
      ctx.stroke();
    });
  }
  ctx.fillStyle = "#222"; ctx.font = "bold 12px sans-serif";
  run.airports.forEach(function (a) {
    ctx.beginPath(); ctx.arc(v.x(a[2]), v.y(a[1]), 4, 0, 2 * Math.PI); ctx.stroke();
    ctx.fillText(a[0], v.x(a[2]) + 6, v.y(a[1]) - 6);
  });
  var rows = [];
  drawn = {};
  run.aircraft.forEach(function (a, n) {
    // A short trail of the last minutes.
    ctx.lineWidth = 1.5;
    for (var i = Math.max(1, at - 120); i <= at; i++) {
      var p = a.states[i - 1], q = a.states[i];
      if (!p || !q) continue;
      ctx.strokeStyle = run.phases[q[4]][1];
      ctx.beginPath(); ctx.moveTo(v.x(p[1]), v.y(p[0])); ctx.lineTo(v.x(q[1]), v.y(q[0])); ctx.stroke();
    }
    var s = a.states[at];
    if (!s) return;
    var x = v.x(s[1]), y = v.y(s[0]);
    drawn[n] = [x, y];
    ctx.save(); ctx.translate(x, y); ctx.rotate(s[3]);
    ctx.fillStyle = run.phases[s[4]][1];
    ctx.beginPath(); ctx.moveTo(0, -8); ctx.lineTo(5, 6); ctx.lineTo(-5, 6); ctx.closePath(); ctx.fill();
    ctx.restore();
    ctx.fillStyle = "#333"; ctx.font = "11px sans-serif";
    ctx.fillText(a.tail, x + 7, y + 12);
    rows.push("<tr><td>" + esc(a.tail) + "</td><td>" + esc(a.model) + "</td><td>" + run.phases[s[4]][0] + "</td><td>" + s[2] + " ft</td></tr>");
  });
  ctx.fillStyle = "#7b2cbf";
  ctx.beginPath(); ctx.arc(v.x(run.user[1]), v.y(run.user[0]), 5, 0, 2 * Math.PI); ctx.fill();
  document.getElementById("list").innerHTML = rows.join("");
  document.getElementById("clock").textContent = run.clocks.length ? clockText(run.clocks[at]) : "--:--:--";
}

document.getElementById("legend").innerHTML = run.phases.map(function (p) {
  return "<span><i style=\"background:" + p[1] + "\"></i>" + p[0] + "</span>";
}).join("");
slider.addEventListener("input", draw);
closeup.addEventListener("change", draw);
var timer = null;
document.getElementById("play").addEventListener("click", function () {
  if (timer) { clearInterval(timer); timer = null; this.textContent = "Play"; return; }
  this.textContent = "Pause";
  timer = setInterval(function () {
    slider.value = Number(slider.value) >= Number(slider.max) ? 0 : Number(slider.value) + 1;
    draw();
  }, 40);
});
draw();

if (location.hash === "#selftest") {
  var before = drawn;
  slider.value = slider.max;
  slider.dispatchEvent(new Event("input"));
  var after = drawn, moved = 0;
  Object.keys(before).forEach(function (n) {
    if (after[n] && Math.abs(before[n][0] - after[n][0]) + Math.abs(before[n][1] - after[n][1]) > 1) moved++;
  });
  document.getElementById("selftest").textContent =
    "selftest moments=" + run.clocks.length + " before=" + Object.keys(before).length + " after=" + Object.keys(after).length +
    " moved=" + moved + " clock=" + document.getElementById("clock").textContent + " errors=" + errors;
}
</script></body></html>
)PAGE";

}  // namespace

// The data goes in unchanged, so it must be valid JSON with every "</" already escaped. A closing
// script tag inside a string would end the element early, and empty or broken text makes
// JSON.parse throw before anything is drawn. The script relies on clocks, cells, user, airports,
// paths, phases and aircraft being present, since it reads them without checking; empty clocks
// leave the slider at 0 and the clock as dashes.
std::string ReplayPage(const std::string& runJson) { return std::string(kHead) + runJson + kTail; }

}  // namespace sim
