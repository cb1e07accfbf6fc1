// The page around the view: reads the swarm from the address, starts the wasm view on the
// canvas, and gives it the program's toolbar, prompts, keys and About box, a panel that
// changes the address, a step button and the cost chart. Nothing from the address is ever
// put into the page as markup: texts go in as textContent.
'use strict';

(function () {
  const resources = window.zarvexResources;
  const ID_PLAY = 32771, ID_PAUSE = 32772, ID_ABOUT = 57664, ID_READY = 57345;

  // What the address may say, and the swarm when it says nothing.
  const fields = {
    particles: { fallback: 200, parse: wholeNumber(1, 5000), rule: 'a whole number from 1 to 5000' },
    targets: { fallback: 30, parse: wholeNumber(1, 500), rule: 'a whole number from 1 to 500' },
    space: { fallback: 2, parse: positiveNumber(1000), rule: 'a number above 0, at most 1000' },
    seed: { fallback: 1, parse: wholeNumber(0, 4294967295), rule: 'a whole number from 0 to 4294967295' },
  };

  function wholeNumber(lowest, highest) {
    return function (text) {
      if (!/^[0-9]{1,10}$/.test(text)) return null;
      const value = Number(text);
      return value >= lowest && value <= highest ? value : null;
    };
  }

  function positiveNumber(highest) {
    return function (text) {
      if (!/^[0-9]{0,12}(\.[0-9]{0,12})?$/.test(text) || !/[0-9]/.test(text)) return null;
      const value = Number(text);
      // The swarm keeps the size as a 32-bit float: what it holds must still be above 0.
      return Number.isFinite(value) && Math.fround(value) > 0 && value <= highest ? value : null;
    };
  }

  // The shape the address asks for, and a sentence for each value it gets wrong.
  function readShape(search) {
    const params = new URLSearchParams(search);
    const shape = {};
    const problems = [];
    for (const [name, field] of Object.entries(fields)) {
      shape[name] = field.fallback;
      if (!params.has(name)) continue;
      const text = params.get(name).trim();
      const value = field.parse(text);
      if (value === null) {
        const shown = text.length > 40 ? text.slice(0, 40) + '…' : text;
        problems.push(`The address's ${name} "${shown}" is not ${field.rule}: showing ${field.fallback} instead.`);
      } else {
        shape[name] = value;
      }
    }
    return { shape, problems };
  }

  function stringField(id, index) {
    const text = resources.strings[String(id)] || '';
    return text.split('\n')[index] || '';
  }

  const notice = document.getElementById('notice');
  const status = document.getElementById('status');
  const canvas = document.getElementById('view');
  const stepButton = document.getElementById('step');
  const buttons = Array.from(document.querySelectorAll('#toolbar button'));
  const ready = stringField(ID_READY, 0);

  function say(lines) {
    notice.textContent = lines.join('\n');
    notice.hidden = lines.length === 0;
  }

  const { shape, problems } = readShape(location.search);
  say(problems);

  // The test hooks and what the status line shows read the view through these.
  const page = window.zarvex = { shape, problems, started: false, module: null };

  // --- toolbar, prompts, keys ---------------------------------------------------------------
  const keys = new Map();
  for (const button of buttons) {
    const id = Number(button.dataset.command || 0);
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
    if (id === ID_ABOUT) return showAbout();
    if (page.started) page.module._zarvex_command(id);
    update();
  }

  function step() {
    if (page.started) page.module._zarvex_step();
    update();
  }

  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.target.closest('input, dialog')) return;
    const name = event.key === ' ' ? 'space' : event.key.toLowerCase();
    const button = keys.get(name);
    if (!button || button.disabled) return;
    event.preventDefault();
    if (button.dataset.command === String(ID_PAUSE) && page.started && !page.module._zarvex_playing())
      command(ID_PLAY);  // Space plays again what it paused
    else button.click();
  });

  // A tap on the view plays or pauses, as Space does.
  canvas.addEventListener('click', () => {
    if (!page.started) return;
    command(page.module._zarvex_playing() ? ID_PAUSE : ID_PLAY);
  });

  // --- About and message boxes ----------------------------------------------------------------
  const about = document.getElementById('about');
  const aboutTexts = resources.about.controls.filter((c) => c.kind === 'ltext').map((c) => c.text);
  document.getElementById('about-name').textContent = aboutTexts[0] || 'Zarvex';
  document.getElementById('about-copyright').textContent = aboutTexts[1] || '';
  document.getElementById('about-version').textContent = `Version ${resources.version}`;
  about.setAttribute('aria-label', resources.about.caption);

  // The animation rests while the box is open, and plays again when it closes, as the
  // program's own About box does.
  function showAbout() {
    if (about.open) return;
    if (page.started) page.module._zarvex_command(ID_PAUSE);
    about.showModal();
  }
  about.addEventListener('close', () => {
    if (page.started) page.module._zarvex_command(ID_PLAY);
    update();
  });

  const message = document.getElementById('message');
  function showMessageBox(text) {
    document.getElementById('message-text').textContent = text;
    if (!message.open) message.showModal();
  }

  // --- the panel ------------------------------------------------------------------------------
  const panel = document.getElementById('panel');
  const panelProblem = document.getElementById('panel-problem');
  for (const name of Object.keys(fields)) panel.elements[name].value = String(shape[name]);
  panel.addEventListener('submit', (event) => {
    event.preventDefault();
    const params = new URLSearchParams();
    for (const name of Object.keys(fields)) params.set(name, panel.elements[name].value.trim());
    const checked = readShape('?' + params.toString());
    if (checked.problems.length) {
      panelProblem.textContent = checked.problems[0].replace("The address's", 'The');
      return;
    }
    // The swarm is made once, at start: a new shape is a new address.
    location.search = params.toString();
  });

  // --- the chart ------------------------------------------------------------------------------
  const chartBox = document.getElementById('chart');
  let chart = null, chartLength = -1;

  // The costs a chart draws: no infinity, and not the largest float, which marks a cost
  // not measured yet.
  function drawable(value) {
    return Number.isFinite(value) && value < 3.4e38 ? value : null;
  }

  // The plot's own height: the legend goes below it, inside the box.
  function chartHeight() { return Math.max(80, chartBox.clientHeight - 36); }

  function makeChart(logScale) {
    if (chart) chart.destroy();
    chart = new uPlot({
      width: Math.max(200, chartBox.clientWidth),
      height: chartHeight(),
      scales: { x: { time: false }, y: logScale ? { distr: 3 } : {} },
      axes: [
        { label: 'Iteration' },
        { label: logScale ? 'Cost (log scale; lower is better)' : 'Cost (lower is better)', size: 70 },
      ],
      series: [
        {},
        { label: "Guide's cost", stroke: '#e06c00', width: 1.5, dash: [6, 4], points: { show: true } },
        { label: 'Best so far', stroke: '#1f5fbf', width: 2.5 },
      ],
    }, [[], [], []], chartBox);
    chart.zarvexLog = logScale;
  }

  function updateChart() {
    const m = page.module;
    const length = m._zarvex_history_length();
    if (length === chartLength) return;
    chartLength = length;
    const x = [], guide = [], best = [];
    for (let i = 0; i < length; ++i) {
      x.push(m._zarvex_history_iteration(i));
      guide.push(drawable(m._zarvex_history_guide_cost(i)));
      best.push(drawable(m._zarvex_history_best_cost(i)));
    }
    const values = guide.concat(best).filter((v) => v !== null);
    const lowest = Math.min(...values), highest = Math.max(...values);
    const logScale = values.length > 0 && lowest > 0 && highest > 100 * lowest;
    if (!chart || chart.zarvexLog !== logScale) makeChart(logScale);
    chart.setData([x, guide, best]);
  }

  new ResizeObserver(() => {
    if (chart) chart.setSize({ width: Math.max(200, chartBox.clientWidth), height: chartHeight() });
  }).observe(chartBox);

  // --- keeping the page in step with the view ---------------------------------------------
  function update() {
    if (!page.started) return;
    const playing = page.module._zarvex_playing() === 1;
    stepButton.disabled = playing;
    updateChart();
  }

  function watch() {
    update();
    requestAnimationFrame(watch);
  }

  function disableAll() {
    for (const button of buttons) if (button.dataset.command !== String(ID_ABOUT)) button.disabled = true;
  }

  // --- start ----------------------------------------------------------------------------------
  if (!document.createElement('canvas').getContext('webgl2')) {
    problems.push('This browser cannot give the page WebGL 2, which Zarvex draws with: the swarm cannot be shown here.');
    say(problems);
    disableAll();
    page.failed = 'webgl2';
    return;
  }

  window.Module = {
    showMessageBox,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized() {
      page.module = window.Module;
      if (!page.module._zarvex_start(shape.particles, shape.targets, shape.space, shape.seed)) {
        problems.push('Zarvex could not start its view in this browser.');
        say(problems);
        disableAll();
        page.failed = 'start';
        return;
      }
      page.started = true;
      // Called after the view's own first paint, which it asked for while starting: when the
      // page first shows the swarm, for the benchmark.
      requestAnimationFrame(() => { page.firstFrameAt = performance.now(); });
      new ResizeObserver(() => page.module._zarvex_fit()).observe(canvas);
      makeChart(false);
      watch();
    },
  };
  const script = document.createElement('script');
  script.src = 'zarvex-core.js';
  document.body.appendChild(script);
})();
