// The page around the view: reads the swarm from the address, starts the wasm view on the
// canvas, and gives it the program's toolbar, prompts, keys and About box, a panel that
// changes the address, a step button, a line of the present costs and the cost chart. The
// address follows what is shown: a reset or a new iteration rewrites it. Nothing from the
// address is ever put into the page as markup: texts go in as textContent.
'use strict';

(function () {
  const resources = window.zarvexResources;
  // The commands the page sends by name, with the program's ids for them.
  const ids = resources.page.commands;

  // What the address may say, and the swarm when it says nothing, as the program has them
  // (web/PageShape.cpp); the view checks the numbers again with the same limits. The swarm on
  // show is the seed's after `resets` resets, moving by its rules, at the start of iteration
  // `iteration`. A fallback of null is "none": no speed limit.
  const parsers = {
    whole: (f) => wholeNumber(f.least, f.most),
    size: (f) => positiveNumber(f.most),
    weight: (f) => realNumber((value) => value >= f.least && value <= f.most),
    limit: (f) => realNumber((value) => value > 0 && value <= f.most),
  };
  const fields = {};
  for (const field of resources.page.fields)
    fields[field.name] = { ...field, parse: parsers[field.kind](field) };
  // What the panel's boxes set, and its sliders; a new swarm from them starts at its first
  // iteration.
  const panelFields = ['particles', 'targets', 'space', 'seed', 'resets'];
  const ruleFields = resources.page.fields.filter((f) => f.kind === 'weight' || f.kind === 'limit').map((f) => f.name);

  function wholeNumber(lowest, highest) {
    return function (text) {
      if (!/^[0-9]{1,10}$/.test(text)) return null;
      const value = Number(text);
      return value >= lowest && value <= highest ? value : null;
    };
  }

  function positiveNumber(highest) {
    return function (text) {
      if (!/^([0-9]{1,12}(\.[0-9]{0,12})?|\.[0-9]{1,12})([eE][-+]?[0-9]{1,3})?$/.test(text)) return null;
      const value = Number(text);
      // The swarm keeps the size as a 32-bit float: what it holds must still be above 0.
      return Number.isFinite(value) && Math.fround(value) > 0 && value <= highest ? value : null;
    };
  }

  // A number as the tools read one: digits with an optional sign, point and exponent, and no
  // more than a double holds; a value too small to hold is refused, not taken as 0.
  function realNumber(allowed) {
    return function (text) {
      const parts = /^-?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][-+]?[0-9]+)?$/.exec(text);
      if (!parts) return null;
      const value = Number(text);
      if (value === 0 && /[1-9]/.test(parts[1])) return null;
      return Number.isFinite(value) && allowed(value) ? value : null;
    };
  }

  // A value as the page writes it: null is none.
  const shownValue = (value) => (value === null ? 'none' : String(value));

  // The values `read` gives for each field, and a sentence for each value it gets wrong:
  // `problem(name, shown, field)` words it.
  function check(read, problem) {
    const values = {};
    const problems = [];
    for (const [name, field] of Object.entries(fields)) {
      values[name] = field.fallback;
      const text = read(name);
      if (text === null) continue;
      const value = field.parse(text.trim());
      if (value === null) {
        const shown = text.length > 40 ? text.slice(0, 40) + '…' : text;
        problems.push(problem(name, shown, field));
      } else {
        values[name] = value;
      }
    }
    return { values, problems };
  }

  function readAddress(search) {
    const params = new URLSearchParams(search);
    return check((name) => params.get(name),
      (name, shown, field) => `The address's ${name} "${shown}" is not ${field.rule}: showing ${shownValue(field.fallback)} instead.`);
  }

  // The address that shows `swarm` again: only what differs from the default swarm.
  function addressOf(swarm) {
    const params = new URLSearchParams();
    for (const [name, field] of Object.entries(fields))
      if (swarm[name] !== field.fallback) params.set(name, String(swarm[name]));
    const search = params.toString();
    return location.pathname + (search ? '?' + search : '');
  }

  function stringField(id, index) {
    const text = resources.strings[String(id)] || '';
    return text.split('\n')[index] || '';
  }

  const notice = document.getElementById('notice');
  const status = document.getElementById('status');
  const readout = document.getElementById('readout');
  const canvas = document.getElementById('view');
  const stepButton = document.getElementById('step');
  const buttons = Array.from(document.querySelectorAll('#toolbar button'));
  const ready = stringField(resources.page.ready, 0);

  // Each notice is a paragraph of its own.
  function say(lines) {
    notice.replaceChildren(...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
    notice.hidden = lines.length === 0;
  }

  const { values: shape, problems } = readAddress(location.search);
  say(problems);

  // The test hooks and what the status line shows read the view through these; the tests hold
  // `check` against the view's own.
  const page = window.zarvex = { shape, problems, check, started: false, module: null, chart: null };

  // --- toolbar, prompts, keys ---------------------------------------------------------------
  const keys = new Map();
  for (const button of buttons) {
    const id = ids[button.dataset.command] || 0;
    const key = button.dataset.key;
    if (id) {
      const prompt = stringField(id, 0);
      // A command's string gives its tooltip as a second field; the animation commands have
      // only a prompt, which then serves as both.
      const tooltip = stringField(id, 1) || prompt;
      button.title = `${tooltip} (${key})`;
      button.setAttribute('aria-label', tooltip);
      button.dataset.prompt = prompt;
      // The image from the program's toolbar strip, twice its size and kept sharp.
      const icon = document.createElement('span');
      icon.className = 'icon';
      icon.style.backgroundPosition = `${-32 * Number(button.dataset.image)}px 0`;
      button.appendChild(icon);
      button.addEventListener('click', () => command(id));
    }
    keys.set(key.toLowerCase(), button);
    const showPrompt = () => { status.textContent = button.dataset.prompt || button.title; };
    button.addEventListener('mouseenter', showPrompt);
    button.addEventListener('focus', showPrompt);
    button.addEventListener('touchstart', showPrompt, { passive: true });
    button.addEventListener('mouseleave', () => { status.textContent = ready; });
    button.addEventListener('blur', () => { status.textContent = ready; });
  }
  stepButton.addEventListener('click', step);

  function command(id) {
    if (id === ids.about) return showAbout();
    if (page.started) page.module._zarvex_command(id);
    update();
  }

  function step() {
    if (page.started) page.module._zarvex_step();
    update();
  }

  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    // A slider takes arrows and Home and End, not letters: the keys still work the view there.
    if (event.target.closest('input:not([type=range]), dialog')) return;
    // Space and Enter press the focused button itself, as on any button.
    if ((event.key === ' ' || event.key === 'Enter') && event.target.closest('button')) return;
    const name = event.key === ' ' ? 'space' : event.key.toLowerCase();
    if (name === trailsKey) {
      event.preventDefault();
      toggleTrails();
      return;
    }
    const button = keys.get(name);
    if (!button || button.disabled) return;
    event.preventDefault();
    if (button.dataset.command === 'pause' && page.started && !page.module._zarvex_playing())
      command(ids.play);  // Space plays again what it paused
    else button.click();
  });

  // A tap on the view plays or pauses, as Space does.
  canvas.addEventListener('click', () => {
    if (!page.started) return;
    command(page.module._zarvex_playing() ? ids.pause : ids.play);
  });

  // --- About and message boxes ----------------------------------------------------------------
  const about = document.getElementById('about');
  const aboutTexts = resources.about.controls.filter((c) => c.kind === 'ltext').map((c) => c.text);
  document.getElementById('about-name').textContent = aboutTexts[0] || 'Zarvex';
  document.getElementById('about-copyright').textContent = aboutTexts[1] || '';
  document.getElementById('about-version').textContent = `Version ${resources.version}`;
  about.setAttribute('aria-label', resources.about.caption);

  // The animation rests while the box is open, and goes on as it was when it closes, as the
  // program's own About box does.
  let playingBeforeAbout = false;
  function showAbout() {
    if (about.open) return;
    playingBeforeAbout = page.started && page.module._zarvex_playing() === 1;
    if (playingBeforeAbout) page.module._zarvex_command(ids.pause);
    about.showModal();
  }
  about.addEventListener('close', () => {
    if (page.started && playingBeforeAbout) page.module._zarvex_command(ids.play);
    update();
  });

  const message = document.getElementById('message');
  function showMessageBox(text) {
    document.getElementById('message-text').textContent = text;
    if (!message.open) message.showModal();
  }

  // --- the panel ------------------------------------------------------------------------------
  // Its boxes show the swarm on show, unless the user has started changing them.
  const panel = document.getElementById('panel');
  const panelProblem = document.getElementById('panel-problem');
  let panelEdited = false;
  function showInPanel(swarm) {
    if (panelEdited) return;
    for (const name of panelFields) panel.elements[name].value = String(swarm[name]);
  }
  showInPanel(shape);
  panel.addEventListener('input', (event) => { if (event.target.type !== 'range') panelEdited = true; });

  // The sliders of the rules, each with its value beside it. A value the address gave between
  // a slider's steps stays as it is until that slider moves. The speed limit's slider is "none"
  // at its left end, then steps of 1, 2 and 5 from 0.001 to 1000.
  const rules = Object.fromEntries(ruleFields.map((name) => [name, shape[name]]));
  const speedStops = [];
  for (let e = -3; e <= 3; ++e)
    for (const m of [1, 2, 5]) {
      const stop = Number(`${m}e${e}`);
      if (stop <= 1000 && fields.max_speed.parse(String(stop)) !== null) speedStops.push(stop);
    }
  const slider = (name) => panel.elements[name];
  const sliderOutput = (name) => slider(name).parentElement.querySelector('output');
  function speedPosition(value) {
    if (value === null) return 0;
    let nearest = 0;
    speedStops.forEach((stop, i) => {
      if (Math.abs(Math.log(stop / value)) < Math.abs(Math.log(speedStops[nearest] / value))) nearest = i;
    });
    return nearest + 1;
  }
  for (const name of ruleFields) {
    const input = slider(name);
    if (name === 'max_speed') {
      Object.assign(input, { min: 0, max: speedStops.length, step: 1 });
      input.value = speedPosition(rules[name]);
    } else {
      Object.assign(input, { min: fields[name].least, max: fields[name].most });
      input.value = rules[name];
    }
    sliderOutput(name).textContent = shownValue(rules[name]);
    input.addEventListener('input', () => {
      rules[name] = name === 'max_speed' ? (Number(input.value) ? speedStops[input.value - 1] : null) : Number(input.value);
      sliderOutput(name).textContent = shownValue(rules[name]);
    });
    // A new swarm once the slider rests: not one for every step of a drag or a held key.
    input.addEventListener('change', () => {
      clearTimeout(panel.pending);
      panel.pending = setTimeout(() => panel.requestSubmit(), 400);
    });
  }

  // The trails: drawn by the view from now on, the swarm going on as it was; the address says
  // how long they are. The key turns them off, and on again at the length they last had.
  const trailsKey = 'l';
  const trailsInput = panel.elements.trails;
  let trails = shape.trails;
  let lastTrails = trails || resources.page.trailMoves;
  Object.assign(trailsInput, { min: fields.trails.least, max: fields.trails.most });
  function showTrails(moves) {
    trails = moves;
    if (moves > 0) lastTrails = moves;
    trailsInput.value = moves;
    sliderOutput('trails').textContent = moves ? `${moves} moves` : 'off';
    if (page.started) page.module._zarvex_trails(moves);
    update();
  }
  const toggleTrails = () => showTrails(trails ? 0 : lastTrails);
  showTrails(trails);
  trailsInput.addEventListener('input', () => showTrails(Number(trailsInput.value)));

  // The control that asked for a new swarm has the focus again on the new page.
  const focusKey = 'zarvex-panel-focus';
  try {
    const name = sessionStorage.getItem(focusKey);
    sessionStorage.removeItem(focusKey);
    if (name && panel.elements[name]) panel.elements[name].focus();
  } catch { /* no storage: the focus starts where it always does */ }

  panel.addEventListener('submit', (event) => {
    event.preventDefault();
    clearTimeout(panel.pending);
    const { values, problems: wrong } = check(
      (name) => (panelFields.includes(name) ? panel.elements[name].value : null),
      (name, shown, field) => `The ${name} "${shown}" is not ${field.rule}.`);
    panelProblem.textContent = wrong[0] || '';
    if (wrong.length) return;
    Object.assign(values, rules, { trails });
    try {
      const focused = document.activeElement;
      if (focused && focused.name && panel.contains(focused)) sessionStorage.setItem(focusKey, focused.name);
    } catch { /* no storage */ }
    // The swarm is made once, at start: a new swarm is a new address.
    location.href = addressOf(values);
  });

  // --- the present costs ------------------------------------------------------------------------
  function costText(value) {
    return Number.isFinite(value) && value < 3.4e38 ? value.toPrecision(4) : 'not measured';
  }

  function showReadout(swarm) {
    const m = page.module;
    const length = m._zarvex_history_length();
    let text = `Iteration ${swarm.iteration}`;
    if (length > 0)
      text += `: guide's cost ${costText(m._zarvex_history_guide_cost(length - 1))}, ` +
        `best so far ${costText(m._zarvex_history_best_cost(length - 1))}`;
    else text += ': no costs yet';
    readout.textContent = text;
  }

  // --- the charts -----------------------------------------------------------------------------
  // The costs, and beneath them the swarm's diversity over the same iterations.
  const chartBox = document.getElementById('chart');
  const diversityBox = document.getElementById('diversity');
  let chart = null, diversityChart = null, chartLength = -1;
  const chartFont = 'bold 12px system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, "Noto Sans", sans-serif';
  const xAxis = { size: 36, labelSize: 20 };  // room for the numbers, then for the title
  const xAxisHeight = xAxis.size + xAxis.labelSize;

  // The costs a chart draws: no infinity, and not the largest float, which marks a cost
  // not measured yet.
  function drawable(value) {
    return Number.isFinite(value) && value < 3.4e38 ? value : null;
  }

  // A log scale where the values span more than a hundredfold.
  function wantsLog(values) {
    const shown = values.filter((v) => v !== null);
    return shown.length > 0 && Math.min(...shown) > 0 && Math.max(...shown) > 100 * Math.min(...shown);
  }

  function textWidth(text) {
    const g = document.createElement('canvas').getContext('2d');
    g.font = chartFont;
    return Math.ceil(g.measureText(text).width);
  }

  // Tall enough for the cost axis's title to stand whole beside the plot.
  function chartHeight(yTitle) { return Math.max(180, textWidth(yTitle) + 24 + xAxisHeight); }
  function chartWidth() { return Math.max(200, chartBox.clientWidth); }

  // Iterations are whole: the x axis steps by 1, 2, 5, 10, 20, 50...
  const wholeSteps = [];
  for (let scale = 1; scale <= 1e6; scale *= 10) wholeSteps.push(scale, 2 * scale, 5 * scale);
  // Both charts: x from the reset, y from 0 to 1 before there is anything to draw; a cursor
  // on one stands at the same iteration on the other.
  const xScale = { time: false, range: (u, min, max) => [0, Math.max(1, max ?? 1)] };
  const linearScale = { range: (u, min, max) => (min === null ? [0, 1] : uPlot.rangeNum(min, max, 0.1, true)) };
  const cursor = { sync: { key: 'zarvex-history' } };
  const xTicks = { incrs: wholeSteps, values: (u, splits) => splits.map(String) };

  function makeChart(logScale) {
    if (chart) chart.destroy();
    const yTitle = logScale ? 'Cost (log scale; lower is better)' : 'Cost (lower is better)';
    chart = page.chart = new uPlot({
      width: chartWidth(),
      height: chartHeight(yTitle),
      // Axes and a grid even before the first iteration: x from the reset, y from 0 to 1.
      scales: { x: xScale, y: logScale ? { distr: 3 } : linearScale },
      cursor,
      axes: [
        { ...xAxis, ...xTicks, label: 'Iteration', labelFont: chartFont },
        { label: yTitle, labelFont: chartFont, size: 70 },
      ],
      // The key names the lines; the numbers are in the line above the chart.
      legend: { live: false },
      series: [
        { label: 'Iteration' },
        { label: "Guide's cost", stroke: '#e06c00', width: 1.5, dash: [6, 4], points: { show: true } },
        { label: 'Best so far', stroke: '#1f5fbf', width: 2.5 },
      ],
    }, [[], [], []], chartBox);
    chart.zarvexLog = logScale;
  }

  // Small, under the costs, its plot as wide as theirs; the iterations are named above it.
  function makeDiversityChart(logScale) {
    if (diversityChart) diversityChart.destroy();
    const yTitle = logScale ? 'Diversity (log)' : 'Diversity';
    diversityChart = page.diversityChart = new uPlot({
      width: chartWidth(),
      height: Math.max(140, textWidth(yTitle) + 24 + xAxis.size),
      scales: { x: xScale, y: logScale ? { distr: 3 } : linearScale },
      cursor,
      axes: [
        { size: xAxis.size, ...xTicks },
        { label: yTitle, labelFont: chartFont, size: 70 },
      ],
      legend: { live: false },
      series: [
        { label: 'Iteration' },
        { label: 'Diversity: mean distance from the centroid', stroke: '#2b8a3e', width: 2 },
      ],
    }, [[], []], diversityBox);
    diversityChart.zarvexLog = logScale;
  }

  function updateChart() {
    const m = page.module;
    const length = m._zarvex_history_length();
    if (length === chartLength) return;
    // A shorter history is a new swarm's: a new chart, nothing of the old one's scales.
    const fresh = length < chartLength;
    chartLength = length;
    const x = [], guide = [], best = [], diversity = [];
    for (let i = 0; i < length; ++i) {
      x.push(m._zarvex_history_iteration(i));
      guide.push(drawable(m._zarvex_history_guide_cost(i)));
      best.push(drawable(m._zarvex_history_best_cost(i)));
      diversity.push(drawable(m._zarvex_history_diversity(i)));
    }
    const logScale = wantsLog(guide.concat(best));
    if (fresh || !chart || chart.zarvexLog !== logScale) makeChart(logScale);
    chart.setData([x, guide, best]);
    const logDiversity = wantsLog(diversity);
    if (fresh || !diversityChart || diversityChart.zarvexLog !== logDiversity) makeDiversityChart(logDiversity);
    diversityChart.setData([x, diversity]);
  }

  new ResizeObserver(() => {
    for (const c of [chart, diversityChart]) if (c) c.setSize({ width: chartWidth(), height: c.height });
  }).observe(chartBox);

  // --- keeping the page and its address in step with the view ----------------------------------
  let shown = null;  // the swarm the address names

  function update() {
    if (!page.started) return;
    const m = page.module;
    stepButton.disabled = m._zarvex_playing() === 1;
    updateChart();
    const now = { ...shape, resets: m._zarvex_resets(), iteration: m._zarvex_iteration(), trails: m._zarvex_trail_moves() };
    if (shown && now.resets === shown.resets && now.iteration === shown.iteration && now.trails === shown.trails) return;
    // A new swarm is a new entry in the history, for Back; a new iteration only renames the
    // present one.
    if (shown && now.resets !== shown.resets) {
      history.pushState(null, '', addressOf(now));
      showInPanel(now);
    } else if (shown) {
      history.replaceState(null, '', addressOf(now));
    }
    shown = now;
    showReadout(now);
  }

  // Back and Forward go to another swarm: the page starts again with it.
  window.addEventListener('popstate', () => location.reload());

  function watch() {
    update();
    requestAnimationFrame(watch);
  }

  function disableAll() {
    for (const button of buttons) if (button.dataset.command !== 'about') button.disabled = true;
  }

  function fail(why, line) {
    if (page.failed) return;
    problems.push(line);
    say(problems);
    disableAll();
    status.textContent = '';
    page.failed = why;
  }

  // Goes to the iteration the address names a few at a time, the view paused, so that the
  // page still answers; then plays, as a new view does.
  function goToIteration(target, done) {
    if (target === 0) return done();
    const m = page.module;
    m._zarvex_command(ids.pause);
    disableAll();
    const channel = new MessageChannel();
    const slice = () => {
      const end = performance.now() + 30;
      while (m._zarvex_iteration() < target && performance.now() < end) m._zarvex_advance();
      if (m._zarvex_iteration() < target) {
        status.textContent = `Going to iteration ${target}: ${m._zarvex_iteration()} done`;
        channel.port2.postMessage(0);
        return;
      }
      channel.port1.close();
      for (const button of buttons) button.disabled = false;
      status.textContent = ready;
      m._zarvex_command(ids.play);
      done();
    };
    channel.port1.onmessage = slice;
    slice();
  }

  // --- start ----------------------------------------------------------------------------------
  if (location.protocol === 'file:') {
    fail('file', "Zarvex cannot load its program from a file: serve this folder from a web server and open the page there.");
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('wasm', 'This browser cannot run WebAssembly, which Zarvex runs in: the swarm cannot be shown here.');
    return;
  }
  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('webgl2', 'This browser cannot give the page WebGL 2, which Zarvex draws with: the swarm cannot be shown here.');
    return;
  }

  // The loader's own words, on one line and not too long.
  function oneLine(what) {
    const text = String(what ?? '').replace(/\s+/g, ' ').replace(/^(RuntimeError|Error): /, '').trim();
    return text.length > 160 ? text.slice(0, 160) + '…' : text;
  }
  const loadFailed = (what) => fail('load', `Zarvex's program (zarvex-core.wasm) could not be loaded: ${oneLine(what) || 'no reason given'}.`);

  window.Module = {
    showMessageBox,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: loadFailed,
    onRuntimeInitialized() {
      if (page.failed) return;
      const m = window.Module;
      page.module = m;
      resources.page.fields.forEach((field, index) => {
        if (shape[field.name] !== null) m._zarvex_give(index, shape[field.name]);
      });
      if (!m._zarvex_start()) {
        fail('start', 'Zarvex could not start its view in this browser.');
        return;
      }
      new ResizeObserver(() => m._zarvex_fit()).observe(canvas);
      makeChart(false);
      makeDiversityChart(false);
      goToIteration(shape.iteration, () => {
        page.started = true;
        m._zarvex_trails(trails);  // moved while the page went to its iteration
        // Called after the view's first paint of the swarm: when the page first shows it,
        // for the benchmark.
        requestAnimationFrame(() => { page.firstFrameAt = performance.now(); });
        watch();
      });
    },
  };
  // A failed compile rejects a promise the loader does not catch: the line on the page is the
  // answer to it.
  window.addEventListener('unhandledrejection', (event) => {
    if (page.failed === 'load') event.preventDefault();
  });
  const script = document.createElement('script');
  script.src = 'zarvex-core.js';
  script.onerror = () => fail('load', "Zarvex's program (zarvex-core.js) could not be loaded: the site is incomplete or the server refused it.");
  document.body.appendChild(script);
})();
